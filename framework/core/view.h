// View: one animation window with its frame clock, its object lists, its damaged-area repaint,
// its world window (world <-> pixel conversions) and picking.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "framework/core/animatable.h"
#include "framework/framework_fwd.h"
#include "platform/raster/surface.h"

class RepaintPlanner;
enum class DamageReason;

// What View::PresentingFrame() says during a copy that no frame step made: the picture redrawn
// for an expose, a resize, the Refresh button or a new background.
constexpr int NOT_A_FRAME = -1;

// Values of View::coordMode. Any nonzero mode behaves as COORDS_FIXED.
constexpr int COORDS_KEEP_SCALE = 0;  // a larger drawing area shows more of the world
constexpr int COORDS_FIXED = 1;       // the world window stays; the picture is stretched

// One registration of an AnimObject in its view. The entry is always in exactly one of the
// pending and drawing lists (next/prev) and, independently, in the update list or not
// (updateNext/updatePrev). The AnimObject creates and frees it; the view links it.
struct ViewEntry {
  AnimObject* object = nullptr;
  View* view = nullptr;             // the view whose lists hold the entry
  ViewEntry* next = nullptr;
  ViewEntry* prev = nullptr;
  ViewEntry* updateNext = nullptr;  // towards the oldest entry
  ViewEntry* updatePrev = nullptr;  // towards the newest entry
  bool inDrawing = false;           // in the drawing list (else in the pending list)
  bool inUpdate = false;            // in the update list
  bool drawOverChange = false;      // among this frame's changes a draw-over would draw
  std::size_t orderSlot = 0;        // its slot in the planner's drawing order, while inDrawing
};

using TimerFunction = void (*)(View* view, int frame, void* data);

struct TimerCallback {
  int frame = 0;
  TimerFunction function = nullptr;
  void* data = nullptr;
  TimerCallback* next = nullptr;
};

// Conversions of world values that do not fit a pixel clamp to this many pixels either way.
constexpr double VIEW_PIXEL_LIMIT = 1e6;

class View : public Animatable {
 public:
  View();
  ~View() override;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Lifecycle. width and height 0 ask for the default window size.
  int Open(const char* title, int coordMode, int width, int height);
  void Reset();
  void Show();
  void Hide();

  // Frame loops; each returns the frame that follows the last one run.
  int Animate(int start, int frames) override;
  int Simulate(int start, int frames);
  int AnimateOne(int start) override;
  int FastAnimate(int start, int frames);
  int PumpEvents();

  // Runs function(view, t, data) after frame t >= frame has been shown; once.
  void AddTimerCallback(int frame, TimerFunction function, void* data);

  // Drawing steps (used by the frame loops and the view window).
  void clear();
  void RedrawAll();
  void checkDrawAll();
  // The shape kept for the entry's object is out of date (see AnimObject::ForgetPixelBounds).
  void ForgetBounds(const ViewEntry* entry);
  void fastDraw();
  void prepareAnim(WindowDrawable* area);
  void animNextFrame();

  // Services for objects and windows.
  // Damage whose cause the view is not told: the frame is repainted the ordinary way.
  void ExtendDamage(double minX, double minY, double maxX, double maxY);
  // Pixels an object touches beyond its bounding box (a wide pen, a glyph's overhang): the
  // frame repaints them with the damaged box.
  void ExtendPixelDamage(const platform::PixelRect& pixels);
  // An object's damage with the reason for it: its world box, and rectangles that hold every
  // pixel it may touch (together no more than its footprint). A frame whose damage all came
  // this way repaints just those rectangles when they are much smaller than their box. entry
  // is the object's registration (null for an object without one).
  void DamageFrom(ViewEntry* entry, DamageReason reason, double minX, double minY, double maxX, double maxY,
                  std::span<const platform::PixelRect> cover);
  // An entry about to be freed: the frame no longer counts on it.
  void ForgetChange(ViewEntry* entry);
  // What decides each frame's repaint: its region, its objects (for tests to look into).
  const RepaintPlanner& Planner() const { return *planner_; }
  // The pixels a world box is repainted as: the box rounded to pixels with a pixel to spare
  // before it and two after it (as the damaged box's clip rectangle covers them), unclamped.
  platform::PixelRect PixelBox(double minX, double minY, double maxX, double maxY) const;
  void SetFullRedraw(int flag);
  void SetBackground(const char* colorName);
  int GetBackground() const { return background; }
  Pixmap* GetPixmap() const { return pixmap; }
  void SetDebug(int flag) { debug = flag; }
  int GetDebug() const { return debug; }
  // The animation frame a frame step is showing, for frame observers; NOT_A_FRAME outside the
  // frame steps (redraws).
  int PresentingFrame() const { return presentingFrame; }

  // What this view has shown, frame by frame (see frame_history.h); made by Open.
  FrameHistory* GetHistory() const { return history_; }

  // Frame-step pieces, public so that the animator and tests can run them alone.
  void OriginateDue(int t);
  void UpdateAll(int t);

  // World <-> pixel conversions. Halves round away from zero; values that do not fit a pixel
  // (NaN, infinities, huge) clamp to +-VIEW_PIXEL_LIMIT (NaN gives 0).
  int ToPixelX(double x) const;
  int ToPixelY(double y) const;
  double ToWorldX(int px) const;
  double ToWorldY(int py) const;
  int LengthToPixelsX(double len) const;
  int LengthToPixelsY(double len) const;
  double PixelsToLengthX(int px) const;
  double PixelsToLengthY(int py) const;

  // World window.
  void SetWorldWindow(double llx, double lly, double urx, double ury);
  void GetWorldWindow(double* llx, double* lly, double* urx, double* ury) const;
  void ShiftLowerLeft(double dx, double dy);
  void ShiftUpperRight(double dx, double dy);
  void ComputeSlack();  // slack = the world width of two pixels

  // Picking: wait for a click in any drawing area, then convert it with this view's mapping.
  int PickPoint(double* x, double* y);
  int PickObject(AnimObject** object);
  AnimObject* ObjectAt(double x, double y) const;

  // List maintenance for AnimObject (registration, origination, update scheduling) and for
  // the "RAISE" and "LOWER" transitions.
  void AppendPending(ViewEntry* entry);
  void UnlinkEntry(ViewEntry* entry);   // from whichever of the pending/drawing lists holds it
  void PushDrawingFront(ViewEntry* entry);  // on top
  void PushDrawingBack(ViewEntry* entry);   // at the bottom
  void PushUpdate(ViewEntry* entry);    // at the head (newest end) of the update list
  void RemoveUpdate(ViewEntry* entry);  // no-op when the entry is not in the update list
  bool RaiseEntry(ViewEntry* entry);    // to the front of the drawing list; false if no change
  bool LowerEntry(ViewEntry* entry);    // to the back of the drawing list; false if no change

  // Fields, in the order of the data model.
  int open = 0;
  int shown = 1;
  int debug = 0;
  ViewWindow* window = nullptr;
  WindowDrawable* windowArea = nullptr;   // the ViewWindow's drawing area
  WindowDrawable* drawingArea = nullptr;  // the drawing area in use (set by prepareAnim)
  Pixmap* pixmap = nullptr;
  int background = 0;
  int coordMode = COORDS_FIXED;
  int pixelWidth = 0;
  int pixelHeight = 0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  double llX = 0.0;
  double llY = 0.0;
  double urX = 1.0;
  double urY = 1.0;
  double worldWidth = 1.0;
  double worldHeight = 1.0;
  double minX = 1.0;  // damaged box; minimum above maximum means empty
  double maxX = 0.0;
  double minY = 1.0;
  double maxY = 0.0;
  double slack = 0.0;
  int fullRedraw = 0;
  ViewEntry* drawingFirst = nullptr;  // drawn last, on top
  ViewEntry* drawingLast = nullptr;   // drawn first, at the bottom
  ViewEntry* pendingFirst = nullptr;  // creation order
  ViewEntry* pendingLast = nullptr;
  ViewEntry* updateFirst = nullptr;   // newest
  ViewEntry* updateLast = nullptr;    // oldest
  AnimObject* current = nullptr;      // the object whose Update is running
  TimerCallback* callbacks = nullptr;
  int inCallback = 0;
  int time = 0;

 private:
  int presentingFrame = NOT_A_FRAME;
  FrameHistory* history_ = nullptr;
  // The frame's region (what is cleared, redrawn and copied) and the objects drawn in it are
  // the planner's choice; the view tells it what changed and draws what it chose.
  std::unique_ptr<RepaintPlanner> planner_;
  // What the next copy to the window shows that it did not show before, as whatever drew the
  // picture knows it: nothing, the whole picture, or the planner's region. The history and the
  // frame observers are told exactly this, whatever the copy's clip lets through.
  enum class NewPixels { None, Whole, Region };
  NewPixels nextCopy_ = NewPixels::None;

  // Sets the GC's clip to the frame's region (the clip the copy to the window honours).
  void ClipToRegion();
  // Draws the planner's objects, each clipped to the rectangles of the region it meets, then
  // clips to the whole region again.
  void DrawPlanned();

  bool RefuseInCallback(const char* operation);
  void RunDueCallbacks(int t);
  void ResetDamage();
  void AnimateFrame(int t);
  // Moves each pending entry due by frame t to the front of the drawing list, then calls
  // then(entry) for it.
  template <typename Then>
  void TakeDuePending(int t, Then then);
  void RepaintDamage();
  void GrowDamage(double minX, double minY, double maxX, double maxY);
  void ReleaseEntries();
  void FreeCallbacks();
  void DestroyObjects();
};

// Called by the drawing area for every mouse press: ends a pick wait, or passes the click to
// the handler of the top-most originated object under it.
void HandleClick(View* view, int px, int py);
