// View: the pending, drawing and update lists, kept in step with the planner's drawing order.
#include "framework/core/intrusive_list.h"
#include "framework/core/repaint_planner.h"
#include "framework/core/view.h"

// The pending and the drawing list share an entry's next/prev, the update list has its own pair.
using ListChain = IntrusiveList<ViewEntry>;
using UpdateChain = IntrusiveList<ViewEntry, &ViewEntry::updateNext, &ViewEntry::updatePrev>;

void View::AppendPending(ViewEntry* e) {
  e->view = this;
  e->inDrawing = false;
  ListChain::push_back(pendingFirst, pendingLast, e);
}

void View::UnlinkEntry(ViewEntry* e) {
  if (e->inDrawing) {
    ListChain::unlink(drawingFirst, drawingLast, e);
    planner_->Remove(e);
  } else {
    ListChain::unlink(pendingFirst, pendingLast, e);
  }
}

void View::PushDrawingFront(ViewEntry* e) {
  e->inDrawing = true;
  ListChain::push_front(drawingFirst, drawingLast, e);
  planner_->PushTop(e);
}

void View::PushDrawingBack(ViewEntry* e) {
  e->inDrawing = true;
  ListChain::push_back(drawingFirst, drawingLast, e);
  planner_->PushBottom(e);
}

void View::PushUpdate(ViewEntry* e) {
  if (e->inUpdate) return;
  e->inUpdate = true;
  UpdateChain::push_front(updateFirst, updateLast, e);
}

void View::RemoveUpdate(ViewEntry* e) {
  if (!e->inUpdate) return;
  UpdateChain::unlink(updateFirst, updateLast, e);
  e->inUpdate = false;
}

bool View::RaiseEntry(ViewEntry* e) {
  if (!e->inDrawing || e == drawingFirst) return false;
  UnlinkEntry(e);
  PushDrawingFront(e);
  return true;
}

bool View::LowerEntry(ViewEntry* e) {
  if (!e->inDrawing || e == drawingLast) return false;
  UnlinkEntry(e);
  PushDrawingBack(e);
  return true;
}
