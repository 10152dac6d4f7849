// SuperCacheView: the picture of timequery: a super cache of time-stamped records turning from
// white through green to black as the clock runs, a data base that queries poll, and the
// snapshots of the queried column that every query leaves along the bottom.
#pragma once

#include "framework/core/view.h"
#include "framework/framework_fwd.h"
#include "programs/timequery/cache_layout.h"

constexpr int DATABASE_COLUMNS = 15;
constexpr int DATABASE_ROWS = 5;
constexpr int OUTLINE_COUNT = 4;
// What the data-base change writes into the record it replaces and, later, into the cache.
constexpr int CHANGED_TIME_NUMBER = 41;
constexpr int CHANGE_CLOCK = 25;  // the clock value at which the data base changes

// The colour name of a record with time number v at clock value s ("#rrggbb", lower case):
// black once s has passed v, white while v is TIME_WINDOW or more ahead, and between them a
// green that darkens from (0, 255, 0) to (0, 101, 0) as s reaches v. name holds 8 characters.
void record_color_name(int v, int s, char name[8]);

class SuperCacheView : public View {
 public:
  // The animator through which the "Query" handler sends its nested "Colors" event.
  explicit SuperCacheView(AlgoAnimator* animator);
  // The scene ends with its view: the handles the view no longer owns (the Sets, and objects
  // whose deletion took effect) are freed and the process-wide objects are cleared.
  ~SuperCacheView() override;

  // The event handlers. Each one animates the frames its Actions need from `time` on. Scene
  // events ("Input", "Clock", "Colors", "Query") that come before the scene exists, and those
  // naming a record or query outside the scene, only pump window messages.
  void Init();
  void Ready(int q);
  void Input(int i, int j, int v);
  void Clock(int s);
  void Colors(int i, int j, int s);
  void Query(int q, int k, int s);

  bool SceneReady() const { return sceneReady; }

  AnimObject* clockFace = nullptr;
  Rectangle* records[CACHE_COLUMNS][CACHE_ROWS] = {};
  Rectangle* database[DATABASE_COLUMNS][DATABASE_ROWS] = {};
  Rectangle* outlines[OUTLINE_COUNT] = {};
  Rectangle* columnMarker = nullptr;
  Rectangle* changedCell = nullptr;
  Text* changedText = nullptr;
  Text* recordTexts[CACHE_COLUMNS][CACHE_ROWS] = {};
  Text* clockText = nullptr;
  Text* queryLabels[QUERY_COUNT] = {};

 private:
  // The queried column as the scene can show it: a column beyond the cache is its last one.
  static int SceneColumn(int q);
  // Programs a straight move of changedSet from changedCell's lower-left corner to target's
  // and animates it.
  void MoveChangedRecordTo(AnimObject* target);
  void RecolorRecord(int i, int j, int s);

  AlgoAnimator* animator;
  bool sceneReady = false;
};

// Process-wide objects of the scene; null (and changePending 0) until "Ready" and the events
// that make them.
extern Rectangle* cacheBackgrounds[CACHE_COLUMNS][CACHE_ROWS];
extern Rectangle* clockFrame;
extern Text* superCacheTitle;
extern Text* dataBaseTitle;
extern Set* querySets[QUERY_COUNT];
extern Set* changedSet;
extern int changePending;  // 1 from the data-base change until a query takes the record in
