// View: the frame loops, the frame step and the timer callbacks run after each frame.
#include <cstdint>

#include "framework/core/anim_object.h"
#include "framework/core/damage_reason.h"
#include "framework/core/frame_clock.h"
#include "framework/core/view.h"
#include "framework/graphics/gc.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "platform/process/process.h"

void View::RunDueCallbacks(int t) {
  // Every frame loop ends each frame here, whether it drew the frame or only simulated it.
  note_frame_run(t);
  // The due callbacks are taken off the list before any runs: one added while they run waits
  // for the next frame, so a callback that schedules itself again cannot hold the frame.
  TimerCallback* due = nullptr;
  TimerCallback** tail = &due;
  while (callbacks != nullptr && callbacks->frame <= t) {
    *tail = callbacks;
    callbacks = callbacks->next;
    tail = &(*tail)->next;
    *tail = nullptr;
  }
  while (due != nullptr) {
    TimerCallback* callback = due;
    due = due->next;
    inCallback = 1;
    callback->function(this, t, callback->data);
    inCallback = 0;
    delete callback;
  }
}

int View::Animate(int start, int frames) {
  if (RefuseInCallback("View::Animate")) return start;
  if (debug) console_print("DEBUG: View::Animate start=%d for %d frames\n", start, frames);
  if (!shown) return Simulate(start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    const std::uint64_t began = platform::monotonic_ms();
    pump_messages();
    AnimateFrame(t);
    sleep_frame_delay(began);
    RunDueCallbacks(t);
  }
  return start + frames;
}

int View::Simulate(int start, int frames) {
  if (RefuseInCallback("View::Simulate")) return start;
  if (debug) console_print("DEBUG: View::Simulate start=%d for %d frames\n", start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    OriginateDue(t);
    UpdateAll(t);
    RunDueCallbacks(t);
  }
  // Frames without drawing wait for nothing, not even for input until the next refresh.
  pump_pending_messages();
  return start + frames;
}

int View::AnimateOne(int start) {
  if (RefuseInCallback("View::AnimateOne")) return start;
  if (debug) console_print("DEBUG: View::animate1 start=%d\n", start);
  if (!shown) return Simulate(start, 1);
  AnimateFrame(start);
  RunDueCallbacks(start);
  return start + 1;
}

int View::FastAnimate(int start, int frames) {
  if (RefuseInCallback("View::FastAnimate")) return start;
  if (debug) console_print("DEBUG: View::FastAnimate start=%d for %d frames\n", start, frames);
  if (frames <= 0) return start;
  for (int i = 0; i < frames; ++i) {
    int t = start + i;
    const std::uint64_t began = platform::monotonic_ms();
    pump_messages();
    // Objects due appear in the picture, but are neither originated nor updated: this loop
    // only draws.
    TakeDuePending(t, [](ViewEntry*) {});
    // Pictures drawn here are not tracked as damage, so they are drawn and copied whole rather
    // than within whatever clip the last animated frame left behind.
    if (GC* gc = currentGC()) gcSetClipMask(gc, 0);
    fastDraw();
    nextCopy_ = NewPixels::Whole;
    presentingFrame = t;
    animNextFrame();
    presentingFrame = NOT_A_FRAME;
    sleep_frame_delay(began);
    RunDueCallbacks(t);
  }
  return start + frames;
}

int View::PumpEvents() {
  pump_messages();
  return 0;
}

void View::AddTimerCallback(int frame, TimerFunction function, void* data) {
  if (function == nullptr) return;
  TimerCallback* callback = new TimerCallback;
  callback->frame = frame;
  callback->function = function;
  callback->data = data;
  TimerCallback** link = &callbacks;
  while (*link != nullptr && (*link)->frame < frame) link = &(*link)->next;
  callback->next = *link;
  *link = callback;
}

// The one frame step of the animated loops (Animate, AnimateOne): what is due appears, every
// object in the update list is updated, and the damage is repainted and shown as frame t.
void View::AnimateFrame(int t) {
  ResetDamage();
  OriginateDue(t);
  UpdateAll(t);
  presentingFrame = t;
  RepaintDamage();
  presentingFrame = NOT_A_FRAME;
}

template <typename Then>
void View::TakeDuePending(int t, Then then) {
  for (ViewEntry* e = pendingFirst; e != nullptr;) {
    ViewEntry* next = e->next;
    if (e->object->OriginFrame() <= t) {
      UnlinkEntry(e);
      PushDrawingFront(e);
      then(e);
    }
    e = next;
  }
}

void View::OriginateDue(int t) {
  TakeDuePending(t, [this](ViewEntry* e) {
    e->object->SetOriginated(1);
    e->object->Damage(DamageReason::Appeared);
    PushUpdate(e);
  });
}

void View::UpdateAll(int t) {
  if (debug) console_print("DEBUG: View::UpdateAll %d\n", t);
  fullRedraw = 0;
  // Objects that join during the walk are first updated in the next frame; the next entry is
  // taken first because an object may leave the list during its own update.
  ViewEntry* stop = updateFirst;
  for (ViewEntry* e = updateLast; e != nullptr;) {
    ViewEntry* next = e->updatePrev;
    bool last = e == stop;
    current = e->object;
    e->object->Update(t);
    if (last) break;
    e = next;
  }
}
