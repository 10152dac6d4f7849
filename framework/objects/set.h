// Set: a group of other objects, programmed and measured as one. The handle keeps the members
// in its relations; the implementation reaches them through its owner.
#pragma once

#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"

class SetImpl : public AnimObjectImpl {
 public:
  explicit SetImpl(View* view);

  AnimObjectImpl* Clone() const override;  // members stay with the handles
  void Draw() override;                     // each member, in membership order
  void Erase() override;
  Location* Locate(int part) override;
  // The box around all members, hidden ones included; all 0 without members.
  void BoundingBox(double* minX, double* minY, double* maxX, double* maxY) override;
  PaintTraits Traits() override;  // the footprint is the members' footprints together

 private:
  SetImpl(const SetImpl& other) = default;
};

class Set : public AnimObject {
 public:
  // Members in order, without duplicates; a Set among them contributes its own members. A
  // count of 0 or less makes an empty Set; null entries are passed over.
  Set(View* view, int count, AnimObject* const* members);
  Set(const Set&) = delete;
  Set& operator=(const Set&) = delete;

  // Appends m unless it is already a member, and puts this Set at the front of m's Sets.
  // A Set is never a member: its members are added instead.
  void AddMember(AnimObject* m);
};
