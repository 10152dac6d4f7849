# The headers a program built on the installed framework may include: what the tutorial uses and
# every header they include in turn. Paths from the repository root; they are installed under
# include/lumeq/ with the same paths, so "framework/core/view.h" works the same in and out of
# the tree. A test (PackageInstallAndBuild) checks that this list is closed under #include and
# holds none of LUMEQ_PRIVATE_HEADERS nor any header private to its folder (*_internal.h).
#
# The one header a program needs, <lumeq/lumeq.h>, which includes the others: installed as
# include/lumeq/lumeq.h, found through include/ as well as include/lumeq/.
set(LUMEQ_AUTHOR_HEADER include/lumeq/lumeq.h)
set(LUMEQ_PUBLIC_HEADERS
  framework/framework_fwd.h
  framework/core/action.h
  framework/core/anim_object.h
  framework/core/animatable.h
  framework/core/code_registries.h
  framework/core/location.h
  framework/core/values.h
  framework/core/view.h
  framework/events/algo_animator.h
  framework/events/algo_event.h
  framework/events/event_values.h
  framework/graphics/colors.h
  framework/graphics/fonts.h
  framework/graphics/gc.h
  framework/graphics/styles.h
  framework/objects/anim_object_impl.h
  framework/objects/circle.h
  framework/objects/line.h
  framework/objects/rectangle.h
  framework/objects/set.h
  framework/objects/text.h
  framework/shell/line_scan.h
  framework/shell/print.h
  framework/shell/program_main.h
  framework/shell/run_control.h
  platform/platform_fwd.h
  platform/raster/draw_context.h
  platform/raster/surface.h
  platform/window/window.h
)

# Headers that are the framework's own business, never installed: the repaint planner's (what a
# frame redraws and how that is chosen), what objects owe it, and whom a presented frame is told
# to. A public header needs none of them: it names their types by declaration alone.
set(LUMEQ_PRIVATE_HEADERS
  framework/core/damage_reason.h
  framework/core/damage_region.h
  framework/core/drawing_order.h
  framework/core/frame_observers.h
  framework/core/paint_traits.h
  framework/core/pixel_shape.h
  framework/core/repaint_planner.h
  framework/core/shape_cover.h
)
