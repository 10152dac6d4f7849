// View: clicks in a drawing area, waiting for a picked point or object, and hit testing.
#include "framework/core/anim_object.h"
#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/shell/headless_run.h"
#include "framework/shell/shortcut_keys.h"
#include "platform/window/window.h"

namespace {

// One picking state for the whole process: a click in any view's drawing area ends the wait.
struct PickState {
  int waiting = 0;
  int clicked = 0;
  int clickX = 0;
  int clickY = 0;
};
PickState pick;

void wait_for_click() {
  headless_wait_for_a_person("a click in a view");
  pick.waiting = 1;
  while (!pick.clicked) {
    platform::Message message;
    if (platform::peek_message(&message) && !handle_shortcut_key(message)) {
      platform::translate_message(message);
      platform::dispatch_message(message);
    }
  }
}

}  // namespace

void HandleClick(View* view, int px, int py) {
  // A click on a past frame picks nothing there: it brings the live frame back, and picking
  // works on that.
  if (AnyHistoryReviewing()) {
    HistoriesToLive();
    return;
  }
  if (pick.waiting) {
    pick.clickX = px;
    pick.clickY = py;
    pick.clicked = 1;
    return;
  }
  if (view == nullptr) return;
  double x = view->ToWorldX(px);
  double y = view->ToWorldY(py);
  for (ViewEntry* e = view->drawingFirst; e != nullptr; e = e->next) {
    AnimObject* object = e->object;
    ClickHandler handler = object->GetClickHandler();
    if (handler != nullptr && object->Contains(x, y)) {
      // The handler may change the lists; the walk ends here in any case.
      handler(object, object->GetClickData(), x, y);
      return;
    }
  }
}

int View::PickPoint(double* x, double* y) {
  wait_for_click();
  *x = ToWorldX(pick.clickX);
  *y = ToWorldY(pick.clickY);
  pick.clicked = 0;
  pick.waiting = 0;
  return 1;
}

int View::PickObject(AnimObject** object) {
  wait_for_click();
  *object = ObjectAt(ToWorldX(pick.clickX), ToWorldY(pick.clickY));
  pick.clicked = 0;
  pick.waiting = 0;
  return *object != nullptr ? 1 : 0;
}

AnimObject* View::ObjectAt(double x, double y) const {
  for (ViewEntry* e = drawingFirst; e != nullptr; e = e->next) {
    if (e->object->Contains(x, y)) return e->object;
  }
  return nullptr;
}
