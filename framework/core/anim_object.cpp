// AnimObject: scheduling of Actions, changes, deletions and attachments, and the per-frame
// Update that applies what is due through the implementation.
#include "framework/core/anim_object.h"

#include <cstdint>

#include "framework/core/damage_reason.h"
#include "framework/core/intrusive_list.h"
#include "framework/core/paint_traits.h"
#include "framework/objects/anim_object_impl.h"
#include "framework/shell/diagnostics.h"
#include "framework/shell/print.h"

namespace {

// Refusals go to standard output, one line each.
void refuse(const char* text) { standard_output_line(text); }

// Objects and attachment records appear in the trace as integers made from their addresses.
int address_number(const void* p) {
  // Where pointers are wider than int the value is narrowed, so it can tell objects apart in a
  // trace but can't be turned back into a pointer.
  return static_cast<int>(reinterpret_cast<std::intptr_t>(p));
}

// Inserts before the first entry whose frame is equal or later, so among entries of one frame
// the newest comes first.
template <typename Entry>
void insert_by_frame(Entry** head, Entry* entry) {
  // The walk holds the address of a link rather than an entry, so inserting at the head, in the
  // middle or into an empty list is the same two assignments. With frames 3, 5, 8 and a new 5, it
  // stops at the link out of 3 and the result is 3, new 5, old 5, 8.
  Entry** link = head;
  while (*link != nullptr && (*link)->frame < entry->frame) link = &(*link)->next;
  entry->next = *link;
  *link = entry;
}

}  // namespace

AnimObject::AnimObject(AnimObjectImpl* implementation) {
  impl = implementation;
  if (impl != nullptr) {
    kind = impl->GetKind();
    view = impl->GetView();
    impl->SetOwner(this);
  }
  // Register reads kind and view, so it has to come after both are taken from the implementation.
  Register();
}

// Only the implementation, kind, view and click handler come across. Schedules, leader, followers,
// relations, user value and origination keep the defaults of a new object, so the copy has to be
// originated and scheduled on its own.
AnimObject::AnimObject(const AnimObject& other) {
  impl = other.impl != nullptr ? other.impl->Clone() : nullptr;
  kind = other.kind;
  view = other.view;
  clickHandler = other.clickHandler;
  clickData = other.clickData;
  if (impl != nullptr) impl->SetOwner(this);
  Register();
}

// This also works after DeleteIfDue has taken effect: entry and impl are null by then, the lists
// are empty, and deleting a null implementation does nothing.
AnimObject::~AnimObject() {
  if (entry != nullptr && entry->view != nullptr) entry->view->RemoveUpdate(entry);
  Teardown();
  delete impl;
  impl = nullptr;
}

void AnimObject::Register() {
  // Sets are never drawn, originated or updated by the view; an object whose template had
  // already lost its implementation has nothing to show either.
  if (kind == KIND_SET || impl == nullptr || view == nullptr) return;
  // The object owns this entry and Teardown frees it, unless ForgetEntry has cleared the pointer
  // before that.
  entry = new ViewEntry;
  entry->object = this;
  entry->view = view;
  view->AppendPending(entry);
}

void AnimObject::MakeActive() {
  // Without an entry (deleted, or released by its view) there is no update list to join.
  if (updateState == UPDATE_IDLE && entry != nullptr && entry->view != nullptr) {
    entry->view->PushUpdate(entry);
  }
  // A retiring object is still in the update list, so only its state has to change here; back in
  // the active state, it is not taken out by LeaveUpdatesIfRetiring at its next update. Pushing it
  // as well would enter it a second time.
  updateState = UPDATE_ACTIVE;
}

void AnimObject::Originate(int frame) {
  if (originated) {
    refuse("Attempt to Originate AnimObject already Originated");
    return;
  }
  // Only the frame is recorded; the originated flag is set through SetOriginated. Until then a
  // repeated call simply replaces the frame.
  originFrame = frame;
}

int AnimObject::AddProgram(ProgramEntry** first, ProgramEntry** last, int frame,
                           const Action* action) {
  MakeActive();
  ProgramEntry* program = new ProgramEntry;
  program->frame = frame;
  program->copy = action->Copy();
  // Both are null when the Action has no offsets. ApplyDuePrograms then drops the program at the
  // next update, while ApplyContinuousPrograms skips it on every pass.
  program->first = program->current = program->copy->first;
  // Kept for comparison with the pointer in a StopEntry; the offsets that get applied come from
  // the copy.
  program->action = action;
  IntrusiveList<ProgramEntry>::push_back(*first, *last, program);
  return action->Length();
}

int AnimObject::Program(int frame, const Action* action) { return Schedule(false, frame, action); }

int AnimObject::ProgramContinuous(int frame, const Action* action) {
  return Schedule(true, frame, action);
}

int AnimObject::Schedule(bool continuous, int frame, const Action* action) {
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObject::%s at frame=%d\n", continuous ? "ProgramContinuous" : "Program",
                  frame);
  }
  if (action == nullptr) return 0;
  if (kind == KIND_SET) {
    // An empty Set still answers the Action's length, so that callers schedule what follows
    // exactly as they would for a Set with members.
    int result = action->Length();
    // A member that is itself a Set passes the call on in the same way. The value returned is the
    // last member's answer.
    for (RelationNode* node = relations; node != nullptr; node = node->next) {
      result = node->object->Schedule(continuous, frame, action);
    }
    return result;
  }
  return continuous ? AddProgram(&continuousFirst, &continuousLast, frame, action)
                    : AddProgram(&programsFirst, &programsLast, frame, action);
}

void AnimObject::StopContinuous(int frame, const Action* action) {
  if (kind == KIND_SET) {
    for (RelationNode* node = relations; node != nullptr; node = node->next) {
      node->object->StopContinuous(frame, action);
    }
    return;
  }
  // MakeActive isn't needed here: an object with a continuous program never retires, so the stop
  // is reached by its regular updates.
  StopEntry* stop = new StopEntry;
  stop->frame = frame;
  stop->action = action;
  insert_by_frame(&stops, stop);
}

void AnimObject::Change(int frame, const AnimObject* other, int keepLocation) {
  if (other == nullptr) return;
  if (kind == KIND_SET || other->kind == KIND_SET) {
    refuse("Changing to/from a Set AnimObject is not allowed");
    return;
  }
  if (other->impl == nullptr) return;  // a deleted template has nothing to give
  MakeActive();
  ChangeEntry* change = new ChangeEntry;
  // Cloning at the time of the call fixes what the change will show: the template may be altered
  // or deleted before the frame arrives.
  change->newImpl = other->impl->Clone();
  change->frame = frame;
  change->keepLocation = keepLocation;
  // Changes for one frame are applied newest first, so the one scheduled earliest is applied last
  // and stays. After Change(5, A) and Change(5, B), the list is B, A and the object ends up as A.
  insert_by_frame(&changes, change);
}

void AnimObject::Delete(int frame) {
  if (kind == KIND_SET) return;
  MakeActive();
  DeleteEntry* deletion = new DeleteEntry;
  deletion->frame = frame;
  // The list is sorted, so the earliest deletion is the one that takes effect; Teardown frees any
  // that remain.
  insert_by_frame(&deletions, deletion);
}

// Ownership of the record passes to the caller, which has to delete it. A record that isn't in the
// list gives null and leaves the list unchanged.
Attachment* AnimObject::UnlinkFollower(Attachment* record) {
  for (Attachment** link = &followers; *link != nullptr; link = &(*link)->next) {
    if (*link == record) {
      *link = record->next;
      record->next = nullptr;
      return record;
    }
  }
  return nullptr;
}

void AnimObject::LeaveLeader() {
  if (leader == nullptr) return;
  for (Attachment* r = leader->followers; r != nullptr; r = r->next) {
    if (r->follower == this) {
      delete leader->UnlinkFollower(r);
      // The loop must end here because r has just been freed. One match is enough, since AttachTo
      // leaves the old leader before it adds a record.
      break;
    }
  }
  leader = nullptr;
}

Attachment* AnimObject::AttachTo(AnimObject* newLeader, int followerPart, int leaderPart,
                                 double offsetX, double offsetY) {
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObject::AttachTo %d to %d, parts %d - %d\n", address_number(this),
                  address_number(newLeader), followerPart, leaderPart);
  }
  if (kind == KIND_SET) {
    refuse("Cannot attach a Set to another AnimObject");
    return nullptr;
  }
  if (newLeader == nullptr) return nullptr;
  if (newLeader->kind == KIND_SET) {
    refuse("Attaching to a Set AnimObject is not allowed");
    return nullptr;
  }
  // An object has at most one leader, so attaching again frees the earlier record and the handle
  // returned for it is no longer valid. This comes after the checks, so a refused call keeps the
  // existing attachment.
  LeaveLeader();
  Attachment* record = new Attachment;
  record->follower = this;
  record->followerPart = followerPart;
  record->leaderPart = leaderPart;
  record->offsetX = offsetX;
  record->offsetY = offsetY;
  record->next = newLeader->followers;
  newLeader->followers = record;
  leader = newLeader;
  return record;
}

int AnimObject::Detach(Attachment* attachment) {
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObject::Detach object %d from attachment %d\n",
                  address_number(this), address_number(attachment));
  }
  if (attachment == nullptr || leader == nullptr) return 0;
  // The record is only dereferenced once it is known to be one of the leader's own.
  bool found = false;
  for (Attachment* r = leader->followers; r != nullptr; r = r->next) {
    if (r == attachment) found = true;
  }
  // All followers of one leader share its list, so a record found there may still belong to
  // another follower; that one must not be detached through this object.
  if (!found || attachment->follower != this) return 0;
  leader->UnlinkFollower(attachment);
  leader = nullptr;
  delete attachment;
  return 1;
}

void AnimObject::Follow(AnimObject* leaderObject, Attachment* record, AnimObject* origin) {
  // The mark equals the object being updated once the propagation has come round a cycle.
  if (view != nullptr && propagationMark == view->current) return;
  if (impl == nullptr || leaderObject == nullptr || record == nullptr) return;
  // Damage is called on both sides of the move, so that the area left and the area entered are
  // both covered.
  Damage();
  Location* a = Locate(record->followerPart);
  Location* b = leaderObject->Locate(record->leaderPart);
  double px = 0, py = 0;
  impl->GetLocation(&px, &py);
  // The follower moves by the gap between the two parts plus the offset. With its location at (3,
  // 3), its part at (4, 4), the leader's part at (10, 20) and offset (1, 0), the new location is
  // (3 + 6 + 1, 3 + 16 + 0) = (10, 19).
  impl->SetLocation(px + (b->x() - a->x()) + record->offsetX,
                    py + (b->y() - a->y()) + record->offsetY);
  Damage();
  // The mark stays set only while this object's own followers are moved. If A and B follow each
  // other and A is updated, A marks itself and moves B, B calls A's Follow, and A returns at once
  // because its mark equals view->current.
  propagationMark = origin;
  for (Attachment* r = followers; r != nullptr; r = r->next) r->follower->Follow(this, r, origin);
  propagationMark = nullptr;
  delete a;
  delete b;
}

void AnimObject::ApplyOffset(const ProgramEntry* program, const Offset* offset) {
  // Every transition, whether or not its kind damages, leaves no kept bounds behind it.
  ForgetPixelBounds();
  if (impl != nullptr) impl->Trans(program->copy->type, offset->dx, offset->dy);
}

// The program is freed here, so a caller walking the list has to read its next pointer first. The
// two list ends must be those of the list that holds the program.
void AnimObject::RemoveProgram(ProgramEntry** first, ProgramEntry** last, ProgramEntry* program) {
  IntrusiveList<ProgramEntry>::unlink(*first, *last, program);
  delete program->copy;
  delete program;
}

// An update is these steps, in this order: leave the update list once retired, or be deleted
// when due (either ends the update), then the stops, the one-shot and the continuous programs,
// the changes of implementation, the followers, and retiring once nothing is left to do.
void AnimObject::Update(int t) {
  if (view != nullptr && view->GetDebug()) {
    console_print("DEBUG: AnimObject::Update time=%d\n", t);
  }
  // The view sets this too; setting it here keeps following correct when a caller updates an
  // object directly.
  if (view != nullptr) view->current = this;
  if (LeaveUpdatesIfRetiring() || DeleteIfDue(t)) return;
  // Stops come before the programs, so a continuous program stopped at frame t gets no offset for
  // t.
  StopDueContinuousPrograms(t);
  ApplyDuePrograms(t);
  ApplyContinuousPrograms(t);
  ApplyDueChanges(t);
  // Followers are placed by the leader's current parts, so they move only after this frame's
  // offsets and changes have been applied.
  MoveFollowers();
  RetireIfNothingIsLeft();
}

bool AnimObject::LeaveUpdatesIfRetiring() {
  if (updateState != UPDATE_RETIRING) return false;
  if (entry != nullptr && entry->view != nullptr) entry->view->RemoveUpdate(entry);
  // Being idle is what lets MakeActive push the entry again when something new is scheduled.
  updateState = UPDATE_IDLE;
  return true;
}

// Only the head is checked, because the list is sorted by frame. The implementation goes but the
// AnimObject itself stays allocated, so handles to it remain usable and its forwarding methods
// take their fallbacks.
bool AnimObject::DeleteIfDue(int t) {
  if (deletions == nullptr || deletions->frame > t) return false;
  Damage();  // the old area is repainted without the object
  if (entry != nullptr && entry->view != nullptr) entry->view->RemoveUpdate(entry);
  updateState = UPDATE_IDLE;
  Teardown();
  delete impl;
  impl = nullptr;
  return true;
}

void AnimObject::StopDueContinuousPrograms(int t) {
  while (stops != nullptr && stops->frame <= t) {
    StopEntry* stop = stops;
    for (ProgramEntry* p = continuousFirst; p != nullptr;) {
      ProgramEntry* next = p->next;
      // A continuous program's frame is never advanced, so it still holds the start frame. With a
      // stop handled at t = 10, a program started at 2 is removed, while one for the same Action
      // due at 20 stays.
      if (p->action == stop->action && p->frame <= t) {
        RemoveProgram(&continuousFirst, &continuousLast, p);
      }
      p = next;
    }
    stops = stop->next;
    delete stop;
  }
}

void AnimObject::ApplyDuePrograms(int t) {
  for (ProgramEntry* p = programsFirst; p != nullptr;) {
    ProgramEntry* next = p->next;
    // Programs that run out are removed at once further down, so only an Action without offsets
    // arrives here with nothing to apply.
    if (p->current == nullptr) {
      RemoveProgram(&programsFirst, &programsLast, p);
      p = next;
      continue;
    }
    // Catch up frames that were never updated (before origination, or a jump of the clock).
    while (p->frame < t && p->current != nullptr) {
      // A program at frame 3 with three offsets, first updated at t = 5, applies two offsets here
      // and reaches frame 5; the branch below applies the third and removes it. With only two
      // offsets, it runs out in this loop.
      ApplyOffset(p, p->current);
      p->current = p->current->next;
      if (p->current != nullptr) p->frame += 1;
    }
    if (p->current == nullptr) {
      RemoveProgram(&programsFirst, &programsLast, p);
    } else if (p->frame == t) {
      ApplyOffset(p, p->current);
      p->current = p->current->next;
      // Moving on to t + 1 means that a second update with the same t applies nothing more from
      // this program.
      p->frame += 1;
      if (p->current == nullptr) RemoveProgram(&programsFirst, &programsLast, p);
    }
    p = next;
  }
}

// Each update applies one offset per started program, with no catching up: frames that were
// skipped shift the cycle instead of being replayed.
void AnimObject::ApplyContinuousPrograms(int t) {
  for (ProgramEntry* p = continuousFirst; p != nullptr; p = p->next) {
    if (p->frame <= t && p->current != nullptr) {
      ApplyOffset(p, p->current);
      // After the last offset the cycle begins again, so three offsets run 1, 2, 3, 1.
      p->current = p->current->next != nullptr ? p->current->next : p->first;
    }
  }
}

void AnimObject::ApplyDueChanges(int t) {
  while (changes != nullptr && changes->frame <= t) {
    ChangeEntry* change = changes;
    changes = change->next;
    // This damages the old implementation's area while it still exists; the call at the end of the
    // loop damages the new one's.
    Damage();
    AnimObjectImpl* next = change->newImpl;
    kind = next->GetKind();
    view = next->GetView();
    // With several changes due in one update, the location comes from the implementation just
    // before this one, so it carries through a chain of changes that all keep it.
    if (change->keepLocation && impl != nullptr) {
      double px = 0, py = 0;
      impl->GetLocation(&px, &py);
      next->SetLocation(px, py);
    }
    delete impl;
    impl = next;
    impl->SetOwner(this);
    ForgetPixelBounds();
    // Only the record is freed, because its implementation now belongs to the object.
    delete change;
    Damage();
  }
}

void AnimObject::MoveFollowers() {
  propagationMark = this;
  for (Attachment* r = followers; r != nullptr; r = r->next) r->follower->Follow(this, r, this);
  propagationMark = nullptr;
}

void AnimObject::RetireIfNothingIsLeft() {
  // Waiting stops and followers don't keep an object active. A program, change or deletion for a
  // later frame does, since it stays in its list until due.
  if (programsFirst == nullptr && continuousFirst == nullptr && changes == nullptr &&
      deletions == nullptr) {
    updateState = UPDATE_RETIRING;
  }
}

void AnimObject::FreeSchedules() {
  while (programsFirst != nullptr) RemoveProgram(&programsFirst, &programsLast, programsFirst);
  while (continuousFirst != nullptr) {
    RemoveProgram(&continuousFirst, &continuousLast, continuousFirst);
  }
  while (changes != nullptr) {
    ChangeEntry* next = changes->next;
    // A change that was never applied still owns its clone, so the clone has to be freed with it.
    delete changes->newImpl;
    delete changes;
    changes = next;
  }
  while (deletions != nullptr) {
    DeleteEntry* next = deletions->next;
    delete deletions;
    deletions = next;
  }
  while (stops != nullptr) {
    StopEntry* next = stops->next;
    delete stops;
    stops = next;
  }
}

void AnimObject::Teardown() {
  FreeSchedules();
  while (followers != nullptr) {
    Attachment* record = followers;
    followers = record->next;
    // Followers stay where they are and merely lose their leader; without this they would keep a
    // pointer to a dead object.
    record->follower->leader = nullptr;
    delete record;
  }
  while (relations != nullptr) {
    RelationNode* node = relations;
    IntrusiveList<RelationNode>::unlink(relations, relationsLast, node);
    // A relation is held on both sides, Set and member, so the other side has to drop its node too
    // or it would point at this object after it is gone.
    node->object->RemoveRelation(this);
    delete node;
  }
  LeaveLeader();
  if (entry != nullptr) {
    if (entry->view != nullptr) {
      // The view has to let go of the entry everywhere before it is deleted below.
      entry->view->ForgetChange(entry);
      entry->view->RemoveUpdate(entry);
      entry->view->UnlinkEntry(entry);
    }
    delete entry;
    // Clearing the pointer lets the destructor run Teardown again after a scheduled deletion.
    entry = nullptr;
  }
}

Location* AnimObject::Locate(int part) {
  return impl != nullptr ? impl->Locate(part) : new Location(0.0, 0.0);
}

void AnimObject::Draw() {
  if (impl != nullptr) impl->Draw();
}

int AnimObject::Contains(double x, double y) { return impl != nullptr ? impl->Contains(x, y) : 0; }

void AnimObject::Damage() {
  if (impl != nullptr) impl->Damage();
}

void AnimObject::Damage(DamageReason reason) {
  if (impl != nullptr) impl->Damage(reason);
}

int AnimObject::Intersects(double x0, double y0, double x1, double y1) {
  if (impl == nullptr) return 0;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  impl->BoundingBox(&minX, &minY, &maxX, &maxY);
  // Touching edges count as an intersection: a box spanning 0 to 10 meets a region starting at 10.
  // The test relies on x0 <= x1 and y0 <= y1.
  return (minX <= x1 && maxX >= x0 && maxY >= y0 && minY <= y1) ? 1 : 0;
}

int AnimObject::Meets(const platform::PixelRect& region) {
  return impl != nullptr ? impl->Meets(region) : 0;
}

platform::PixelRect AnimObject::Footprint() { return impl != nullptr ? impl->Footprint() : platform::PixelRect{}; }

PaintTraits AnimObject::Traits() { return impl != nullptr ? impl->Traits() : PaintTraits{}; }

void AnimObject::AddRelation(AnimObject* object) {
  RelationNode* node = new RelationNode;
  node->object = object;
  IntrusiveList<RelationNode>::push_front(relations, relationsLast, node);
}

void AnimObject::AppendRelation(AnimObject* object) {
  RelationNode* node = new RelationNode;
  node->object = object;
  IntrusiveList<RelationNode>::push_back(relations, relationsLast, node);
}

// Only this object's side is changed; the node the other object may hold for this one is left to
// the caller.
void AnimObject::RemoveRelation(AnimObject* object) {
  for (RelationNode* node = relations; node != nullptr; node = node->next) {
    if (node->object != object) continue;
    IntrusiveList<RelationNode>::unlink(relations, relationsLast, node);
    delete node;
    return;
  }
}

bool AnimObject::HasRelation(const AnimObject* object) const {
  for (RelationNode* node = relations; node != nullptr; node = node->next) {
    if (node->object == object) return true;
  }
  return false;
}
