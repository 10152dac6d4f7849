// RepaintPlanner: decides what one frame of a view redraws: the region of pixels to repaint,
// whether the changes can be drawn over the picture without a clear, and which objects to draw.
// The view tells it what changed and draws what it planned; the planner draws nothing itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/core/damage_reason.h"
#include "framework/core/damage_region.h"
#include "framework/core/drawing_order.h"
#include "platform/raster/surface.h"

class AnimObject;
class View;
struct ViewEntry;

class RepaintPlanner {
 public:
  // As many rectangles as the GC can clip to: a region of several is drawn clipped to them.
  static constexpr int kRegionRects = 10;

  // One object to draw, and which of the region's rectangles it may touch a pixel of (bit k for
  // rectangle k; every bit set for a region of one rectangle).
  struct Draw {
    AnimObject* object;
    std::uint16_t rects;
  };

  // What a frame's damage asks for.
  enum class Frame {
    Unchanged,  // nothing was damaged
    Outside,    // the damage lies wholly outside the drawing area: nothing on screen changes
    Repaint,    // Region() is to be repainted
  };

  explicit RepaintPlanner(const View& view) : view_(view) {}
  RepaintPlanner(const RepaintPlanner&) = delete;
  RepaintPlanner& operator=(const RepaintPlanner&) = delete;

  // ---- What changed ----
  // The drawing order, kept in step with the view's drawing list.
  void PushTop(ViewEntry* entry) { order_.PushTop(entry); }
  void PushBottom(ViewEntry* entry) { order_.PushBottom(entry); }
  void Remove(ViewEntry* entry) { order_.Remove(entry); }
  // Every entry is about to go: nothing of the frame or of the order counts on them.
  void Clear();
  // The shape kept for the entry's object is out of date.
  void ForgetBounds(const ViewEntry* entry) { order_.Forget(entry); }
  // A new frame with no damage yet; the view's damaged box starts as this (empty) box.
  void StartFrame(double minX, double minY, double maxX, double maxY);
  // An object's damage (see View::DamageFrom).
  void ObjectDamage(ViewEntry* entry, DamageReason reason, double minX, double minY, double maxX, double maxY,
                    std::span<const platform::PixelRect> cover);
  // Damage whose cause is not told, with the pixels it reaches beyond the damaged box (if any).
  void OtherDamage(const platform::PixelRect& pixels);
  void ForgetChange(ViewEntry* entry);
  // The picture no longer holds the full redraw of the last frame (a new surface, background).
  void RefuseDrawOver() { drawOverRefused_ = true; }

  // ---- Planning ----
  // The region the view's damage asks for. For Repaint, then either DrawOver() or, after the
  // region is cleared, ChooseInRegion() gives the objects to draw.
  Frame PlanDamage();
  // The whole drawing area is the region (a full redraw); no kept shape predates it.
  void PlanWhole();
  // Whether the frame's changes can be drawn over the picture as it is, with no clear; if so,
  // Draws() is what to draw, bottom to top.
  bool DrawOver();
  // Draws() becomes every object that may touch a pixel of the region, bottom to top.
  void ChooseInRegion();

  // ---- The plan ----
  // The region's rectangles, within the drawing area (none when the frame repaints nothing),
  // and their box.
  std::span<const platform::PixelRect> Region() const {
    return {regionRects_, static_cast<std::size_t>(regionCount_)};
  }
  const platform::PixelRect& RegionBox() const { return regionBox_; }
  std::span<const Draw> Draws() const { return draws_; }

  // ---- For tests ----
  // Frames planned as a draw-over.
  int DrawnOverFrames() const { return drawnOverFrames_; }
  // Whether the drawing order holds the view's drawing list in its order, and every kept shape
  // that counts as current equals the object's shape now: the promises choosing relies on.
  bool KeptBoundsAreCurrent() const;

 private:
  // What world <-> pixel conversions read. The objects' kept bounds were computed under
  // boundsMapping_; any change to it, by whatever path, starts a new boundsGeneration_.
  struct PixelMapping {
    int pixelWidth = 0;
    int pixelHeight = 0;
    double llX = 0.0;
    double llY = 0.0;
    double worldWidth = 0.0;
    double worldHeight = 0.0;
  };
  PixelMapping CurrentMapping() const;
  bool MappingIsKept() const;  // the mapping is the one the kept bounds were computed under
  // Starts a new generation of kept bounds when the mapping changed since the last choice.
  void KeepBoundsWithMapping();
  void ForgetAllBounds() {
    ++boundsGeneration_;
    order_.ForgetAll();
  }
  void ForgetChanges();
  // Notes the entry among the frame's changes a draw-over would draw, or refuses the draw-over.
  void NoteReason(ViewEntry* entry, DamageReason reason);
  void SetRegion(const platform::PixelRect& box);
  // The rectangles of objectDamage_ to repaint in place of box, or none when box is as good.
  std::span<const platform::PixelRect> ObjectDamagePieces(const platform::PixelRect& box);
  // Which of the region's rectangles the object in order_'s slot i meets by its kept shape
  // (computed again first if it is out of date), as Draw::rects; 0 when none.
  std::uint16_t KeptShapeMeetsRegion(std::size_t i);
  bool KeptShapeMeets(std::size_t i, const platform::PixelRect& region);

  const View& view_;
  // The drawing list again, bottom to top, with each object's pixel shape as last computed:
  // choosing reads it in order and tests exactly only the shapes whose footprint meets the
  // region. A shape is current while its generation is boundsGeneration_.
  DrawingOrder order_;
  PixelMapping boundsMapping_{};
  std::uint64_t boundsGeneration_ = 1;

  // The frame's changes that allow drawing over (distinct entries, at most kMaxDrawOverChanges);
  // drawOverRefused_ once any damage of the frame allows no such thing.
  static constexpr std::size_t kMaxDrawOverChanges = 32;
  std::vector<ViewEntry*> drawOverChanges_;
  bool drawOverRefused_ = false;
  int drawnOverFrames_ = 0;

  // The frame's damage as objects reported it, and the box of their bounding boxes, so that a
  // plan can tell whether all of the view's damaged box came from them.
  DamageRegion objectDamage_;
  double objectMinX_ = 1.0, objectMaxX_ = 0.0, objectMinY_ = 1.0, objectMaxY_ = 0.0;
  bool otherDamage_ = false;                // damage that came by OtherDamage
  platform::PixelRect pixelDamage_{};       // damaged pixels beyond the box; empty at each start

  platform::PixelRect regionRects_[kRegionRects];
  int regionCount_ = 0;
  platform::PixelRect regionBox_{};
  std::vector<Draw> draws_;
};
