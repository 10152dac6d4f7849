// Painting: invalid areas and paint order, drawing contexts into the top-level back buffers,
// the damage they record, and presenting that damage through the host.
#include <algorithm>

#include "platform/raster/raster.h"
#include "platform/window/window_internal.h"

namespace platform {

namespace {

// Where a context of a dead window points: nothing can be drawn into an empty surface.
Surface& dead_surface() {
  static Surface surface(0, 0);
  return surface;
}

}  // namespace

void DamageList::damaged(const PixelRect& surface_rect) {
  region_.add(surface_rect, bounds_->bounds(), kMergeSlack, kMaxRects);
}

namespace window_detail {
namespace {

Window* top_of(Window* w) {
  while (w->parent != nullptr) w = w->parent;
  return w;
}

// The context draws straight into the top-level window's back buffer: the origin turns client
// coordinates into buffer coordinates, while the clip is already in buffer coordinates. A null or
// dead window gets an empty surface and clip, so its holder still has a context to draw with.
void aim_context(HeldContext& held) {
  DrawContext& dc = held.dc;
  Window* w = held.window;
  if (w == nullptr || !w->alive) {
    dc.surface = &dead_surface();
    dc.clip = {};
    dc.damage = nullptr;
    return;
  }
  Window* top = top_of(w);
  const PixelPoint origin = client_origin_in_top(w);
  dc.surface = top->back_buffer.get();
  dc.origin_x = origin.x;
  dc.origin_y = origin.y;
  dc.clip = intersect_rects(visible_client_in_top(w), top->back_buffer->bounds());
  dc.damage = top->damage.get();
}

DrawContext* new_context(Window* w, bool follows_window) {
  State& s = state();
  s.contexts.emplace_back();
  HeldContext& held = s.contexts.back();
  held.window = w;
  held.follows_window = follows_window;
  aim_context(held);
  // Callers keep this address until they release the context, so the container must not move its
  // elements when others are added or removed.
  return &held.dc;
}

void drop_context(const DrawContext* dc) {
  auto& contexts = state().contexts;
  contexts.remove_if([&](const HeldContext& held) { return &held.dc == dc; });
}

// The child's outer rectangle, frame included, in back buffer coordinates. The child must have a
// parent.
PixelRect child_rect_in_top(const Window* child) {
  const PixelPoint o = client_origin_in_top(child->parent);
  return {o.x + child->x, o.y + child->y, o.x + child->x + child->width, o.y + child->y + child->height};
}

void send_paints_in_subtree(Window* w) {
  if (!w->alive || !is_showing(w)) return;
  if (!w->invalid.empty()) send_message(w, MSG_PAINT, 0, 0);
  // A paint handler may create or destroy children, which would upset a loop over the live list,
  // so a copy is walked.
  const std::vector<Window*> children = w->children;
  for (Window* c : children) send_paints_in_subtree(c);
}

// Searches parents before their children, because a child is drawn over its parent and must be
// painted after it.
Window* first_invalid(Window* w) {
  if (!w->visible) return nullptr;
  if (!w->invalid.empty()) return w;
  for (Window* c : w->children) {
    if (Window* found = first_invalid(c)) return found;
  }
  return nullptr;
}

// A bordered child's frame: one black line around its client area, outside the client clip
// but within the ancestors' areas.
void draw_child_border(Window* w) {
  if (w->parent == nullptr || !is_showing(w)) return;
  Window* top = top_of(w);
  DrawContext dc;
  dc.surface = top->back_buffer.get();
  dc.damage = top->damage.get();
  const PixelRect outer = child_rect_in_top(w);
  const PixelRect within = w->parent->parent == nullptr
                               ? top->back_buffer->bounds()
                               : visible_client_in_top(w->parent);
  dc.clip = intersect_rects(intersect_rects(outer, within), top->back_buffer->bounds());
  const Brush black{BrushStyle::Solid, 0, {}};
  const int b = CHILD_BORDER;
  fill_rect(dc, {outer.left, outer.top, outer.right, outer.top + b}, black);
  fill_rect(dc, {outer.left, outer.bottom - b, outer.right, outer.bottom}, black);
  // The sides stop short of the top and bottom strips, so no corner is filled twice.
  fill_rect(dc, {outer.left, outer.top + b, outer.left + b, outer.bottom - b}, black);
  fill_rect(dc, {outer.right - b, outer.top + b, outer.right, outer.bottom - b}, black);
}

}  // namespace

void invalidate_client(Window* w, const PixelRect& client, bool erase) {
  if (!is_showing(w)) return;  // showing it again repaints all of it
  const PixelRect r = intersect_rects(client, {0, 0, w->client_width, w->client_height});
  if (r.empty()) return;
  // One rectangle holds all that is invalid: {0, 0, 10, 10} joined with {90, 90, 100, 100} becomes
  // {0, 0, 100, 100}.
  w->invalid = union_rects(w->invalid, r);
  // Once an erase is asked for it stays pending until begin_paint, even if later calls pass false.
  w->erase_pending = w->erase_pending || erase;
  // Children are drawn over their parent, so whatever of them lies in the area repaints after it.
  for (Window* c : w->children) {
    if (!c->visible) continue;
    const int border = (c->style & STYLE_BORDER) ? CHILD_BORDER : 0;
    // For a borderless child at (20, 30), the parent's area {10, 10, 60, 60} becomes {-10, -20,
    // 40, 30}; the recursive call cuts off what lies outside the child's client area.
    const PixelRect in_child{r.left - c->x - border, r.top - c->y - border, r.right - c->x - border,
                             r.bottom - c->y - border};
    invalidate_client(c, in_child, true);
  }
}

void refresh_held_contexts() {
  for (HeldContext& held : state().contexts) {
    // A live window's paint context is left alone: aiming it again would widen the clip that
    // begin_paint narrowed to the invalid area.
    if (held.follows_window || held.window == nullptr || !held.window->alive) aim_context(held);
  }
}

// The entries stay in the list, aimed at the empty surface, so pointers held by callers remain
// valid until they release them.
void forget_contexts_of(Window* w) {
  for (HeldContext& held : state().contexts) {
    if (held.window == w) {
      held.window = nullptr;
      aim_context(held);
    }
  }
}

void erase_background(Window* w, DrawContext& dc) {
  const Brush& brush = w->window_class.background;
  if (brush.style == BrushStyle::Null) return;
  // Children paint their own backgrounds; leaving their areas alone avoids a flash of the
  // parent's colour under them (the drawing areas do not erase at all).
  PixelRegion pieces(dc.clip);
  for (const Window* c : w->children) {
    if (c->visible) pieces.subtract(child_rect_in_top(c));
  }
  for (const PixelRect& p : pieces.rects()) {
    // The pieces are in buffer coordinates but fill_rect takes client ones: with the origin at
    // (50, 20), {60, 30, 80, 40} is filled as {10, 10, 30, 20}.
    fill_rect(dc, {p.left - dc.origin_x, p.top - dc.origin_y, p.right - dc.origin_x, p.bottom - dc.origin_y},
              brush);
  }
}

// Finding a window does not mark it painted. It is found again until begin_paint empties its
// invalid area.
Window* next_window_to_paint() {
  for (Window* top : state().top_levels) {
    if (Window* found = first_invalid(top)) return found;
  }
  return nullptr;
}

void present_damage() {
  for (Window* top : state().top_levels) {
    if (!top->visible || top->host_id == 0 || top->back_buffer->width() == 0 ||
        top->back_buffer->height() == 0) {
      // There is nothing to present to, so the damage is dropped rather than left to pile up.
      top->damage->clear();
      top->present_all = false;
      continue;
    }
    if (top->present_all) {
      const PixelRect all = top->back_buffer->bounds();
      host().present(top->host_id, *top->back_buffer, &all, 1);
    } else if (!top->damage->region().empty()) {
      // The span refers to the region's own rectangles, so the damage may be cleared only after
      // the present.
      const std::span<const PixelRect> rects = top->damage->region().rects();
      host().present(top->host_id, *top->back_buffer, rects.data(), static_cast<int>(rects.size()));
    }
    top->present_all = false;
    top->damage->clear();
  }
}

}  // namespace window_detail

using namespace window_detail;

void invalidate_window(Window* window, const PixelRect* client, bool erase) {
  Window* w = live_window(window);
  if (w == nullptr) return;
  invalidate_client(w, client != nullptr ? *client : client_rect(w), erase);
}

PixelRect invalid_area(const Window* window) {
  const Window* w = live_window(window);
  return w != nullptr ? w->invalid : PixelRect{};
}

// Moves the pixels of an area by dy rows, down when positive. With rows 0 to 100 and dy = -20,
// rows 20 to 100 land on 0 to 80; rows 80 to 100 keep their old pixels and are not invalidated
// here, so the caller must redraw them.
void scroll_client(Window* window, const PixelRect& client_area, int dy) {
  Window* w = live_window(window);
  if (w == nullptr || dy == 0 || !is_showing(w)) return;
  const PixelRect area = intersect_rects(client_area, {0, 0, w->client_width, w->client_height});
  if (area.empty()) return;
  DrawContext* dc = get_dc(w);
  const PixelRect visible{dc->clip.left - dc->origin_x, dc->clip.top - dc->origin_y, dc->clip.right - dc->origin_x,
                          dc->clip.bottom - dc->origin_y};
  const bool shows_all = rect_contains(visible, area);
  const PixelRect landed = intersect_rects({area.left, area.top + dy, area.right, area.bottom + dy}, area);
  if (shows_all && !landed.empty()) {
    bit_blt(*dc, landed.left, landed.top, landed.width(), landed.height(), *dc, landed.left, landed.top - dy);
  }
  release_dc(w, dc);
  // Part of the area is clipped away, so its pixels cannot all be copied from the buffer; the
  // whole area is repainted instead.
  if (!shows_all) {
    invalidate_client(w, area, false);
    return;
  }
  // Stale pixels moved with the rest, so the place they landed is invalidated too. Rows 50 to 60
  // moved by -20 add rows 30 to 40, and the joined invalid area covers 30 to 60.
  const PixelRect pending = intersect_rects(w->invalid, area);
  if (!pending.empty()) {
    invalidate_client(w, intersect_rects({pending.left, pending.top + dy, pending.right, pending.bottom + dy}, area),
                      false);
  }
}

// Sends the paints directly, without waiting for the message queue to run empty.
void update_window(Window* window) {
  Window* w = live_window(window);
  if (w == nullptr) return;
  send_paints_in_subtree(w);
}

// Even a dead window yields a context, so each call needs its end_paint.
DrawContext* begin_paint(Window* window) {
  Window* w = live_window(window);
  DrawContext* dc = new_context(w, false);
  if (w == nullptr) return dc;
  // A paint asked for directly, with nothing invalid, redraws the whole client area.
  if (!w->invalid.empty()) {
    const PixelPoint o = client_origin_in_top(w);
    const PixelRect invalid{o.x + w->invalid.left, o.y + w->invalid.top, o.x + w->invalid.right,
                            o.y + w->invalid.bottom};
    dc->clip = intersect_rects(dc->clip, invalid);
  }
  if (w->style & STYLE_BORDER) draw_child_border(w);
  const bool erase = w->erase_pending;
  // Cleared before the erase message goes out, so whatever a handler invalidates from here on
  // stays pending for the next paint.
  w->invalid = {};
  w->erase_pending = false;
  if (erase) send_message(w, MSG_ERASEBKGND, reinterpret_cast<MessageParam>(dc), 0);
  return dc;
}

void end_paint(Window*, DrawContext* dc) { drop_context(dc); }

// Unlike a paint context, this one covers the whole visible client area, whatever is invalid, and
// is aimed again by refresh_held_contexts.
DrawContext* get_dc(Window* window) { return new_context(live_window(window), true); }

void release_dc(Window*, DrawContext* dc) { drop_context(dc); }

}  // namespace platform
