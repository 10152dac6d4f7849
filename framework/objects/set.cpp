// Set: membership kept on both sides, the box around the members, drawing through them.
#include "framework/objects/set.h"

#include "framework/core/paint_traits.h"

SetImpl::SetImpl(View* v) : AnimObjectImpl(v, 1, 0.0, 0.0) { kind = KIND_SET; }

AnimObjectImpl* SetImpl::Clone() const { return new SetImpl(*this); }

void SetImpl::Draw() {
  if (owner == nullptr) return;
  // Later members paint over earlier ones. The Set's own visible flag is not consulted here, so
  // hiding is left to each member's Draw.
  for (RelationNode* node = owner->GetRelations(); node != nullptr; node = node->next) {
    node->object->Draw();
  }
}

void SetImpl::Erase() {
  if (owner == nullptr) return;
  for (RelationNode* node = owner->GetRelations(); node != nullptr; node = node->next) {
    // Erase goes to the implementation, which is null once a deletion took effect, hence the
    // check.
    AnimObjectImpl* member = node->object->GetImpl();
    if (member != nullptr) member->Erase();
  }
}

Location* SetImpl::Locate(int part) { return CompassLocate(part); }

void SetImpl::BoundingBox(double* minX, double* minY, double* maxX, double* maxY) {
  *minX = *minY = *maxX = *maxY = 0.0;
  if (owner == nullptr) return;
  bool first = true;
  for (RelationNode* node = owner->GetRelations(); node != nullptr; node = node->next) {
    AnimObjectImpl* member = node->object->GetImpl();
    if (member == nullptr) continue;  // a member whose deletion took effect has no box
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    member->BoundingBox(&x0, &y0, &x1, &y1);
    // The first box found replaces the zeros instead of being merged with them, or the origin
    // would always be inside. Boxes (2, 3)-(5, 4) and (4, 1)-(9, 2) give (2, 1)-(9, 4), not (0,
    // 0)-(9, 4).
    if (first) {
      *minX = x0;
      *minY = y0;
      *maxX = x1;
      *maxY = y1;
      first = false;
      continue;
    }
    if (x0 < *minX) *minX = x0;
    if (y0 < *minY) *minY = y0;
    if (x1 > *maxX) *maxX = x1;
    if (y1 > *maxY) *maxY = y1;
  }
}

PaintTraits SetImpl::Traits() {
  PaintTraits traits;
  traits.shape.visible = visible != 0;
  // A reference into traits, so each union below lands in the value returned.
  platform::PixelRect& all = traits.shape.footprint;
  if (owner == nullptr) return traits;
  for (RelationNode* node = owner->GetRelations(); node != nullptr; node = node->next) {
    AnimObjectImpl* member = node->object->GetImpl();
    if (member != nullptr) all = platform::union_rects(all, member->Footprint());
  }
  return traits;
}

Set::Set(View* v, int count, AnimObject* const* members) : AnimObject(new SetImpl(v)) {
  if (members == nullptr) return;
  for (int i = 0; i < count; ++i) AddMember(members[i]);
}

void Set::AddMember(AnimObject* m) {
  if (m == nullptr || m == this) return;
  if (m->GetKind() == KIND_SET) {
    // Copies the membership as it is now; members that m gains later do not follow. Adding a Set
    // of a and b to one that holds b appends only a.
    for (RelationNode* node = m->GetRelations(); node != nullptr; node = node->next) {
      AddMember(node->object);
    }
    return;
  }
  // Tested before either list changes, so a repeated add leaves both sides as they were.
  if (HasRelation(m)) return;
  AppendRelation(m);
  m->AddRelation(this);
}
