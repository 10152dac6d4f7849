// AnimObject: the program's handle for one graphical object; it owns the implementation and
// everything scheduled for it, and applies what is due when its view updates it.
#pragma once

#include "framework/core/action.h"
#include "framework/core/location.h"
#include "framework/core/view.h"
#include "framework/framework_fwd.h"

// What the repaint plans with (framework/core/paint_traits.h).
struct PaintTraits;
enum class DamageReason;

// Values of AnimObject::updateState.
constexpr int UPDATE_ACTIVE = 1;     // has work, or may have: updated every frame
constexpr int UPDATE_IDLE = 0;       // out of the update list until something is scheduled
constexpr int UPDATE_RETIRING = -1;  // leaves the update list at its next update

// The origination frame of an object that was never given one.
constexpr int FRAME_NEVER = 2147483647;

using ClickHandler = void (*)(AnimObject* object, void* clickData, double x, double y);

struct ProgramEntry {
  int frame = 0;              // frame of the next offset that is due
  Offset* first = nullptr;    // the copy's first offset: where continuous Actions restart
  Offset* current = nullptr;  // next offset to apply; null when used up
  const Action* action = nullptr;  // the caller's Action: an identity key, never followed
  Action* copy = nullptr;     // owned
  ProgramEntry* next = nullptr;
  ProgramEntry* prev = nullptr;
};

struct ChangeEntry {
  AnimObjectImpl* newImpl = nullptr;  // owned clone of the template's implementation
  int frame = 0;
  int keepLocation = 0;
  ChangeEntry* next = nullptr;
};

struct DeleteEntry {
  int frame = 0;
  DeleteEntry* next = nullptr;
};

struct StopEntry {
  int frame = 0;
  const Action* action = nullptr;  // identity key
  StopEntry* next = nullptr;
};

// Kept in the leader's followers, most recent first; its address is the handle that
// AttachTo returns and Detach takes.
struct Attachment {
  AnimObject* follower = nullptr;
  int followerPart = 0;
  int leaderPart = 0;
  double offsetX = 0.0;
  double offsetY = 0.0;
  Attachment* next = nullptr;
};

struct RelationNode {
  AnimObject* object = nullptr;
  RelationNode* next = nullptr;
  RelationNode* prev = nullptr;
};

class AnimObject {
 public:
  // Takes ownership of impl (never null). Registers with impl's view unless impl is a Set.
  explicit AnimObject(AnimObjectImpl* impl);
  // A new, unscheduled object with a clone of other's implementation and its click handler.
  AnimObject(const AnimObject& other);
  AnimObject& operator=(const AnimObject&) = delete;
  virtual ~AnimObject();

  // Scheduling, in frames of the view's clock.
  void Originate(int frame);
  int Program(int frame, const Action* action);
  int ProgramContinuous(int frame, const Action* action);
  void StopContinuous(int frame, const Action* action);
  // The same for an Action given by reference, a temporary included: the object keeps its own
  // copy. StopContinuous finds a continuous Action by the address it was programmed with, so
  // one that is to be stopped must be a named Action that still exists, passed both times.
  int Program(int frame, const Action& action) { return Program(frame, &action); }
  int ProgramContinuous(int frame, const Action& action) { return ProgramContinuous(frame, &action); }
  void StopContinuous(int frame, const Action& action) { StopContinuous(frame, &action); }
  void Change(int frame, const AnimObject* other, int keepLocation);
  void Delete(int frame);

  // Following.
  Attachment* AttachTo(AnimObject* leader, int followerPart, int leaderPart, double offsetX,
                       double offsetY);
  int Detach(Attachment* attachment);
  void Follow(AnimObject* leader, Attachment* record, AnimObject* origin);

  // Called by the view once per frame while the object is in its update list.
  void Update(int t);

  // Forwarding to the implementation; safe fallbacks once a deletion took effect.
  Location* Locate(int part);  // caller deletes; (0, 0) without an implementation
  void Draw();
  int Contains(double x, double y);
  void Damage();  // see AnimObjectImpl::Damage
  void Damage(DamageReason reason);
  int Intersects(double x0, double y0, double x1, double y1);
  int Meets(const platform::PixelRect& region);  // see AnimObjectImpl::Meets
  platform::PixelRect Footprint();               // empty without an implementation
  // What the object owes the repaint (AnimObjectImpl::Traits); without an implementation it
  // touches nothing.
  PaintTraits Traits();
  // Marks the shape the view keeps for this object out of date. Whatever changes what the
  // object draws damages it, and damage calls this, so the view never chooses by old bounds.
  void ForgetPixelBounds() {
    if (entry != nullptr && entry->view != nullptr) entry->view->ForgetBounds(entry);
  }

  // Accessors.
  int GetKind() const { return kind; }
  AnimObjectImpl* GetImpl() const { return impl; }
  View* GetView() const { return view; }
  int OriginFrame() const { return originFrame; }
  int IsOriginated() const { return originated; }
  void SetOriginated(int flag) { originated = flag; }
  int GetUpdateState() const { return updateState; }
  void SetUserValue(int value) { userValue = value; }
  int GetUserValue() const { return userValue; }
  void SetClickHandler(ClickHandler handler, void* data) {
    clickHandler = handler;
    clickData = data;
  }
  ClickHandler GetClickHandler() const { return clickHandler; }
  void* GetClickData() const { return clickData; }
  ViewEntry* GetEntry() const { return entry; }
  // The view forgets a released entry (View::Open on an open view, View::Reset).
  void ForgetEntry() { entry = nullptr; }
  AnimObject* GetLeader() const { return leader; }
  Attachment* GetFollowers() const { return followers; }

  // Relations: for a Set its members in membership order, for any other object the Sets that
  // hold it, most recent first. The Set kind keeps its members with AppendRelation.
  void AddRelation(AnimObject* object);     // at the head
  void AppendRelation(AnimObject* object);  // at the end
  void RemoveRelation(AnimObject* object);  // the first node of that object, if any
  bool HasRelation(const AnimObject* object) const;
  RelationNode* GetRelations() const { return relations; }

 protected:
  // Fields, in the order of the data model.
  View* view = nullptr;
  int originated = 0;
  int originFrame = FRAME_NEVER;
  int updateState = UPDATE_ACTIVE;
  int userValue = 0;  // the program's own; the framework never reads it
  ClickHandler clickHandler = nullptr;
  void* clickData = nullptr;
  ProgramEntry* programsFirst = nullptr;
  ProgramEntry* programsLast = nullptr;
  ProgramEntry* continuousFirst = nullptr;
  ProgramEntry* continuousLast = nullptr;
  ChangeEntry* changes = nullptr;
  DeleteEntry* deletions = nullptr;
  StopEntry* stops = nullptr;
  Attachment* followers = nullptr;
  AnimObject* leader = nullptr;
  AnimObject* propagationMark = nullptr;
  ViewEntry* entry = nullptr;
  AnimObjectImpl* impl = nullptr;
  RelationNode* relations = nullptr;
  RelationNode* relationsLast = nullptr;
  int kind = 0;

 private:
  void Register();
  void MakeActive();
  void Teardown();
  void ApplyOffset(const ProgramEntry* program, const Offset* offset);
  void RemoveProgram(ProgramEntry** first, ProgramEntry** last, ProgramEntry* program);
  int AddProgram(ProgramEntry** first, ProgramEntry** last, int frame, const Action* action);
  // Program and ProgramContinuous: the same scheduling, a Set passing it on to its members,
  // into the one-shot or the continuous list.
  int Schedule(bool continuous, int frame, const Action* action);
  void FreeSchedules();
  // The steps of Update, in its order; the first two return true when they end the update.
  bool LeaveUpdatesIfRetiring();
  bool DeleteIfDue(int t);
  void StopDueContinuousPrograms(int t);
  void ApplyDuePrograms(int t);
  void ApplyContinuousPrograms(int t);
  void ApplyDueChanges(int t);
  void MoveFollowers();
  void RetireIfNothingIsLeft();
  Attachment* UnlinkFollower(Attachment* record);  // from this object's followers
  void LeaveLeader();  // frees this object's record in its leader's followers, if it has one
};
