// DrawContext set-up and the context-level block copy.
#include "platform/raster/draw_context.h"

#include "platform/raster/raster.h"
#include "platform/raster/raster_internal.h"

namespace platform {

using namespace raster_detail;

// A null target is allowed: the clip is then empty, whatever rectangle was passed.
DrawContext::DrawContext(Surface* target, int origin_x_, int origin_y_, const PixelRect& clip_)
    : surface(target), origin_x(origin_x_), origin_y(origin_y_) {
  clip = target != nullptr ? intersect_rects(clip_, target->bounds()) : PixelRect{};
}

// False means only that a context has no surface; a copy clipped away to nothing still returns
// true.
bool bit_blt(DrawContext& dst, int dst_x, int dst_y, int width, int height, const DrawContext& src, int src_x,
             int src_y) {
  if (dst.surface == nullptr || src.surface == nullptr) return false;
  const PixelRect clip = effective_clip(dst);
  DamageReport damage(dst.damage, clip);
  // Each position is shifted by its own context's origin, but only the destination's clip is
  // passed on; src.clip plays no part here.
  const PixelRect done = copy_block(*dst.surface, sx(dst, dst_x), sy(dst, dst_y), width, height, *src.surface,
                                    sx(src, src_x), sy(src, src_y), clip);
  // Damage is the rectangle copy_block returns, not the one requested.
  damage.add({done.left, done.top, done.right, done.bottom});
  return true;
}

}  // namespace platform
