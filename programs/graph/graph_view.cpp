// The graph view's handlers: each builds its Actions for the one call, programs them at the
// view's clock and says how many frames the event takes.
#include "programs/graph/graph_view.h"

#include <memory>
#include <string>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/objects/anim_object_impl.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"

namespace {

std::unique_ptr<Location> center_of(AnimObject* object) {
  return std::unique_ptr<Location>(object->Locate(PART_CENTER));
}

}  // namespace

AnimObject* GraphView::VertexCircle(int vertex) const {
  if (vertex < 0 || vertex >= GRAPH_VERTEX_SLOTS) return nullptr;
  return objects[vertex];
}

int GraphView::Init(const char* title) {
  // The view opens once; a second INIT would orphan every object already drawn.
  if (open != 0) return 0;
  // The whole title is kept: the window layer takes titles of any length.
  const std::string caption = std::string("GraphView: ") + (title != nullptr ? title : "");
  Open(caption.c_str(), COORDS_FIXED, 0, 0);
  SetBackground("white");
  cursor = new Circle(this, 0, GRAPH_CURSOR_START_X, GRAPH_CURSOR_START_Y, GRAPH_VERTEX_RADIUS,
                      "green", 1.0);
  cursor->Originate(time);
  return 1;
}

int GraphView::Vertex(int vertex, double x, double y) {
  if (open == 0 || vertex < 0 || vertex >= GRAPH_VERTEX_SLOTS) return 0;
  AnimObject* circle = new Circle(this, 1, x, y, GRAPH_VERTEX_RADIUS, "black", 0.0);
  objects[vertex] = circle;
  circle->Originate(time);
  return 1;
}

int GraphView::Edge(int edge, int from, int to) {
  // Every nonzero matrix entry arrives; drawing only from the lower-numbered vertex draws each
  // undirected edge once and leaves out a vertex's edge to itself.
  if (to <= from) return 0;
  AnimObject* a = VertexCircle(from);
  AnimObject* b = VertexCircle(to);
  if (open == 0 || a == nullptr || b == nullptr) return 0;
  const std::unique_ptr<Location> pa = center_of(a);
  const std::unique_ptr<Location> pb = center_of(b);
  AnimObject* line = new Line(this, 1, pa->x(), pa->y(), pb->x() - pa->x(), pb->y() - pa->y(),
                              "black", 0.0, 1.0, 0);
  // The pair region has room for vertices 0..99 and the numbered region for edges 0..499.
  // Neither is read back, and the view owns the line either way, so an edge beyond them is
  // drawn without being entered.
  if (from < GRAPH_EDGE_PAIR_STRIDE && to < GRAPH_EDGE_PAIR_STRIDE) {
    objects[GRAPH_EDGE_PAIR_BASE + to * GRAPH_EDGE_PAIR_STRIDE + from] = line;
    objects[GRAPH_EDGE_PAIR_BASE + from * GRAPH_EDGE_PAIR_STRIDE + to] = line;
  }
  if (edge >= 0 && edge < GRAPH_EDGE_NUMBER_SLOTS) objects[GRAPH_EDGE_NUMBER_BASE + edge] = line;
  line->Originate(time);
  // Both circles above the new line, so it ends at their rims rather than crossing them.
  const Action raise("RAISE", 1);
  a->Program(time, &raise);
  return b->Program(time, &raise);
}

int GraphView::MoveCursorTo(AnimObject* circle) {
  const std::unique_ptr<Location> c = center_of(cursor);
  const std::unique_ptr<Location> p = center_of(circle);
  const Action path("MOVE", *c, *p, GRAPH_CURSOR_STEP);
  return cursor->Program(time, &path);
}

int GraphView::SetCursorShown(bool shown) {
  // "VIS" flips visibility. Every earlier event has been animated by the time this one arrives,
  // so the cursor's state is current; flipping only when it differs keeps a stray NEW_COMP or
  // END_COMP from leaving the cursor shown for the rest of the run.
  if ((cursor->GetImpl()->IsVisible() != 0) == shown) return 1;
  const Action flip("VIS", 1);
  return cursor->Program(time, &flip);
}

int GraphView::NewComp(int vertex) {
  AnimObject* circle = VertexCircle(vertex);
  if (open == 0 || circle == nullptr) return 0;
  const std::unique_ptr<Location> c = center_of(cursor);
  const std::unique_ptr<Location> p = center_of(circle);
  const Action jump("MOVE", *c, *p, 1);
  cursor->Program(time, &jump);
  return SetCursorShown(true) + 1;
}

int GraphView::Visit(int vertex) {
  AnimObject* circle = VertexCircle(vertex);
  if (open == 0 || circle == nullptr) return 0;
  const int n = MoveCursorTo(circle);
  // The frame after the cursor arrives the ring becomes a solid gray disc.
  const Action gray("COLOR", "gray");
  const double full[] = {1.0};
  const Action fill("FILL", 1, full, full);
  circle->Program(time + n, &gray);
  circle->Program(time + n, &fill);
  return n + 3;
}

int GraphView::Backtrack(int vertex) {
  AnimObject* circle = VertexCircle(vertex);
  if (open == 0 || circle == nullptr) return 0;
  return MoveCursorTo(circle) + 1;
}

int GraphView::Done(int vertex) {
  AnimObject* circle = VertexCircle(vertex);
  if (open == 0 || circle == nullptr) return 0;
  const Action black("COLOR", "black");
  return circle->Program(time, &black);
}

int GraphView::EndComp() {
  if (open == 0) return 0;
  return SetCursorShown(false);
}
