// The super-cache scene: how each timequery event looks and how many frames it takes.
#include "programs/timequery/super_cache_view.h"

#include <cstdio>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/location.h"
#include "framework/events/algo_animator.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/set.h"
#include "framework/objects/text.h"

Rectangle* cacheBackgrounds[CACHE_COLUMNS][CACHE_ROWS] = {};
Rectangle* clockFrame = nullptr;
Text* superCacheTitle = nullptr;
Text* dataBaseTitle = nullptr;
Set* querySets[QUERY_COUNT] = {};
Set* changedSet = nullptr;
int changePending = 0;

namespace {

constexpr int READY_DELAY_FRAMES = 10;
constexpr int BLINKS_PER_OUTLINE = 4;

// The data-base records behind which the four poll outlines lie, in polling order.
constexpr int OUTLINE_CELLS[OUTLINE_COUNT][2] = {{3, 0}, {9, 2}, {11, 4}, {14, 2}};

// Every Text of the scene takes the current font and is centred on its point.
Text* centred_text(View* view, double x, double y, const char* colorName, const char* text) {
  return new Text(view, 1, x, y, colorName, nullptr, text, 1);
}

Text* text_at_centre_of(View* view, AnimObject* object, const char* colorName, const char* text) {
  Location* centre = object->Locate(PART_CENTER);
  Text* result = centred_text(view, centre->x(), centre->y(), colorName, text);
  delete centre;
  return result;
}

// Programs a "MOVE" of shape on mover from its lower-left corner to `to`; returns its length.
int program_move(AnimObject* mover, int frame, const Location& to, PathShape shape) {
  Location* from = mover->Locate(PART_SW);
  const Action move("MOVE", *from, to, shape);
  delete from;
  return mover->Program(frame, &move);
}

int program_text_action(AnimObject* object, int frame, const char* type, const char* text) {
  const Action action(type, text);
  return object->Program(frame, &action);
}

bool is_record(int i, int j) { return i >= 0 && i < CACHE_COLUMNS && j >= 0 && j < CACHE_ROWS; }

}  // namespace

void record_color_name(int v, int s, char name[8]) {
  int red = 0;
  int green = 0;
  int blue = 0;
  if (s <= v) {
    // Computed in 64 bits: the difference of two ints need not fit one.
    const long long d = static_cast<long long>(v) - s;
    if (d >= TIME_WINDOW) {
      red = green = blue = 255;
    } else {
      green = static_cast<int>(14 * d + 101);
    }
  }
  std::snprintf(name, 8, "#%02x%02x%02x", red, green, blue);
}

SuperCacheView::SuperCacheView(AlgoAnimator* owner) : animator(owner) {}

SuperCacheView::~SuperCacheView() {
  // Sets are never registered with a view, and a deleted object leaves the view's lists; what
  // is still registered the View destroys after this.
  delete changedSet;
  changedSet = nullptr;
  for (Set*& set : querySets) {
    delete set;
    set = nullptr;
  }
  if (changedCell != nullptr && changedCell->GetImpl() == nullptr) delete changedCell;
  if (changedText != nullptr && changedText->GetImpl() == nullptr) delete changedText;
  for (auto& column : cacheBackgrounds) {
    for (Rectangle*& cell : column) cell = nullptr;
  }
  clockFrame = nullptr;
  superCacheTitle = nullptr;
  dataBaseTitle = nullptr;
  changePending = 0;
}

int SuperCacheView::SceneColumn(int q) {
  if (q < 0) return 0;
  return q < CACHE_COLUMNS ? q : CACHE_COLUMNS - 1;
}

void SuperCacheView::Init() {
  Open("Queries on Time Sensitive Data Using a Super Cached Data Base", COORDS_FIXED, 800, 800);
  SetBackground("tan");
}

void SuperCacheView::Ready(int q) {
  // Without an open view there is no window to build the scene in.
  if (!open) {
    PumpEvents();
    return;
  }
  q = SceneColumn(q);
  // Objects are originated in creation order; later ones are drawn on top.
  for (int m = 0; m < OUTLINE_COUNT; ++m) {
    const int a = OUTLINE_CELLS[m][0];
    const int b = OUTLINE_CELLS[m][1];
    outlines[m] = new Rectangle(this, 1, 0.04 * a + 0.096, 0.06 * b + 0.694, 0.04, 0.06, "tan", 1);
    outlines[m]->Originate(0);
  }
  for (int c = 0; c < DATABASE_COLUMNS; ++c) {
    for (int r = 0; r < DATABASE_ROWS; ++r) {
      database[c][r] =
          new Rectangle(this, 1, 0.04 * c + 0.1, 0.06 * r + 0.7, 0.032, 0.048, "LightGrey", 1);
      database[c][r]->Originate(0);
    }
  }
  columnMarker = new Rectangle(this, 1, 0.0625 * q + 0.297, 0.347, 0.0625, 0.3, "red", 0);
  columnMarker->Originate(0);
  for (int c = 0; c < CACHE_COLUMNS; ++c) {
    for (int r = 0; r < CACHE_ROWS; ++r) {
      cacheBackgrounds[c][r] =
          new Rectangle(this, 1, 0.0625 * c + 0.3, 0.075 * r + 0.35, 0.05625, 0.0675, "white", 1);
      cacheBackgrounds[c][r]->Originate(0);
      records[c][r] = new Rectangle(this, 1, (c + 0.04) * 0.0625 + 0.3, (r + 0.04) * 0.075 + 0.35,
                                    0.05, 0.06, "white", 1);
      records[c][r]->Originate(0);
      recordTexts[c][r] = text_at_centre_of(this, records[c][r], "white", "");
      recordTexts[c][r]->Originate(0);
    }
  }
  changedCell = new Rectangle(this, 1, 0.9, 0.7, 0.032, 0.048, "tan", 1);
  changedCell->Originate(0);
  changedText = centred_text(this, 0.915, 0.72, "white", "");
  changedText->Originate(0);
  clockFrame = new Rectangle(this, 1, 0.9, 0.9, 0.1, 0.1, "#000000", 1);
  clockFrame->Originate(0);
  Rectangle* face = new Rectangle(this, 1, 0.91, 0.91, 0.09, 0.09, "#000000", 1);
  clockFace = face;
  face->Originate(0);
  clockText = text_at_centre_of(this, face, "white", "");
  clockText->Originate(0);
  superCacheTitle = centred_text(this, 0.55, 0.34, "black", "Super Cache");
  superCacheTitle->Originate(0);
  dataBaseTitle = centred_text(this, 0.4, 0.69, "black", "Data Base");
  dataBaseTitle->Originate(0);
  sceneReady = true;

  // The scene is drawn in the first of these frames.
  const Action delay("DELAY", READY_DELAY_FRAMES);
  const int frames = records[0][0]->Program(time, &delay);
  time = Animate(time, frames);
}

void SuperCacheView::Input(int i, int j, int v) {
  if (!sceneReady || !is_record(i, j)) {
    PumpEvents();
    return;
  }
  records[i][j]->SetUserValue(v);
  char number[16];
  std::snprintf(number, sizeof number, "%i", v);
  time = Animate(time, program_text_action(recordTexts[i][j], time, "ALTER", number));
}

void SuperCacheView::RecolorRecord(int i, int j, int s) {
  char colorName[8];
  record_color_name(records[i][j]->GetUserValue(), s, colorName);
  double xSize = 0.0;
  double ySize = 0.0;
  records[i][j]->GetValues(nullptr, nullptr, nullptr, nullptr, &xSize, &ySize, nullptr, nullptr);
  // Change takes a copy of the template's implementation, so the template itself (never
  // originated) is freed at once instead of waiting in the view's pending list all run.
  Rectangle* color_template = new Rectangle(this, 1, 0.0, 0.0, xSize, ySize, colorName, 1);
  records[i][j]->Change(time, color_template, 1);
  delete color_template;
  time = Animate(time, 1);
}

void SuperCacheView::Colors(int i, int j, int s) {
  if (!sceneReady || !is_record(i, j)) {
    PumpEvents();
    return;
  }
  RecolorRecord(i, j, s);
}

void SuperCacheView::MoveChangedRecordTo(AnimObject* target) {
  // The path runs between the cell's corners, not the Set's: the label may reach beyond the
  // cell, and the cell is what has to land exactly on the target record.
  Location* from = changedCell->Locate(PART_SW);
  Location* to = target->Locate(PART_SW);
  const Action move("MOVE", *from, *to, PATH_STRAIGHT);
  delete from;
  delete to;
  time = Animate(time, changedSet->Program(time, &move));
}

void SuperCacheView::Clock(int s) {
  if (!sceneReady) {
    PumpEvents();
    return;
  }
  if (s == CHANGE_CLOCK) {
    // A handle left by an earlier change (a second tick at this value) is replaced; its
    // members stay in the scene.
    delete changedSet;
    AnimObject* pair[2] = {changedCell, changedText};
    changedSet = new Set(this, 2, pair);
    program_text_action(changedCell, time, "COLOR", "blue");
    char number[16];
    std::snprintf(number, sizeof number, "%d", CHANGED_TIME_NUMBER);
    program_text_action(changedText, time, "ALTER", number);
    time = Animate(time, 1);
    MoveChangedRecordTo(database[3][0]);
    changePending = 1;
  }
  char number[16];
  std::snprintf(number, sizeof number, "%d", s);
  time = Animate(time, program_text_action(clockText, time, "ALTER", number));
}

void SuperCacheView::Query(int q, int k, int s) {
  if (!sceneReady || k < 0 || k >= QUERY_COUNT) {
    PumpEvents();
    return;
  }
  q = SceneColumn(q);

  // Polling the data base: each outline blinks red four times, one after the other.
  const Action red("COLOR", "red");
  const Action tan("COLOR", "tan");
  Action* pair = red.Concatenate(tan);
  Action* blink = pair->Repeat(BLINKS_PER_OUTLINE);
  delete pair;
  int total = 0;
  for (int m = 0; m < OUTLINE_COUNT; ++m) total += outlines[m]->Program(time + total, blink);
  delete blink;
  time = Animate(time, total);

  if (changePending == 1) {
    MoveChangedRecordTo(records[q][2]);
    changedSet->Delete(time);
    changedCell->Delete(time);
    changedText->Delete(time);
    char number[16];
    std::snprintf(number, sizeof number, "%d", CHANGED_TIME_NUMBER);
    time = Animate(time, program_text_action(recordTexts[q][2], time, "ALTER", number));
    records[q][2]->SetUserValue(CHANGED_TIME_NUMBER);
    // Dispatched at once; it replaces the animator's event slots, so q, k and s are our own.
    animator->SendAlgoEvt("Colors", q, 2, s);
    changePending = 0;
  }

  // The copy keeps the column's colours and numbers as they are now.
  AnimObject* copies[2 * CACHE_ROWS];
  for (int m = 0; m < CACHE_ROWS; ++m) {
    View* view = nullptr;
    int visible = 0;
    double x = 0.0, y = 0.0, xSize = 0.0, ySize = 0.0, fill = 0.0;
    char colorName[32] = {};
    records[q][m]->GetValues(&view, &visible, &x, &y, &xSize, &ySize, colorName, &fill);
    Rectangle* copy = new Rectangle(view, visible, x, y, xSize, ySize, colorName, fill);
    copy->Originate(0);
    char number[16];
    std::snprintf(number, sizeof number, "%d", records[q][m]->GetUserValue());
    Text* label = text_at_centre_of(this, copy, "white", number);
    label->Originate(0);
    copies[m] = copy;
    copies[CACHE_ROWS + m] = label;
  }
  // A handle left by an earlier query of the same number is replaced; its copies stay.
  delete querySets[k];
  querySets[k] = new Set(this, 2 * CACHE_ROWS, copies);

  const int firstLeg = program_move(querySets[k], time, Location(0.95, 0.0), PATH_CLOCKWISE);
  const Action toSlot("MOVE", Location(0.95, 0.0), Location(0.1 * k + 0.02, 0.0), PATH_STRAIGHT);
  const int secondLeg = querySets[k]->Program(time + firstLeg, &toSlot);

  char caption[32];
  std::snprintf(caption, sizeof caption, "t = %d", s);
  queryLabels[k] = centred_text(this, 0.1 * k + 0.033, 0.3, "white", caption);
  // Shown in the frame in which the copy arrives, which is the last frame of the move, so that
  // a query at the last clock value (nothing animates after it) still gets its label.
  queryLabels[k]->Originate(time + firstLeg + secondLeg - 1);
  time = Animate(time, firstLeg + secondLeg);
}
