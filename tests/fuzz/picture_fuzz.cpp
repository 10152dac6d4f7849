// The repaint of a view driven by a random script: objects of every kind in the table of kinds
// (lines of every width and style with any arrowheads, rectangles and circles at every fill
// level, texts in several fonts), sets of them, placed partly beyond the world window,
// programmed with random Actions of every type (and deletions, changes of implementation and
// followers), then animated frame by frame. After each frame the offscreen picture must equal a
// full redraw of that frame, pixel for pixel. Half of the scripts keep to changes a frame may
// draw over the picture without a clear (objects appearing one frame after another, raised,
// shown, recoloured, refilled), so that such frames come often and each kind is drawn over the
// others.
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/repaint_planner.h"
#include "framework/core/view.h"
#include "framework/objects/object_kinds.h"
#include "framework/objects/set.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/exact_picture.h"
#include "tests/support/picture_difference.h"

namespace {

// The choices of one script. Every input, however short, seeds a whole script of random size:
// breadth matters more here than steering byte by byte, and a failing input still replays.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    rng_.seed(h);
  }
  template <typename T>
  T ConsumeIntegralInRange(T lo, T hi) {
    return std::uniform_int_distribution<T>(lo, hi)(rng_);
  }
  template <typename T>
  T ConsumeFloatingPointInRange(T lo, T hi) {
    return std::uniform_real_distribution<T>(lo, hi)(rng_);
  }
  bool ConsumeBool() { return ConsumeIntegralInRange<int>(0, 1) == 1; }

 private:
  std::mt19937_64 rng_;
};

constexpr const char* kColors[] = {"black", "red", "blue", "green", "orange", "gray", "white", "yellow", "maroon"};
constexpr const char* kFonts[] = {nullptr, "DejaVu Sans|14|BI", "Liberation Serif|22|IU", "Liberation Mono|9|S",
                                  "Times New Roman|30|B"};
constexpr const char* kTexts[] = {"A", "Wavy jig", "", "0123", "fj", "WWWWWWWW", "t = 48"};
// The world window's own Actions shift it a little, so that the objects stay in sight.
constexpr const char* kActionTypes[] = {"MOVE", "COLOR", "FILL",  "RESIZE", "VIS",      "RAISE",
                                        "LOWER", "ALTER", "MOVE", "COLOR",  "ALTER_LL", "ALTER_UR"};
// What a frame may draw over the picture; a FILL may also go solid, or back to an outline.
constexpr const char* kDrawOverTypes[] = {"COLOR", "FILL", "VIS", "RAISE", "RAISE", "COLOR"};

template <typename T, std::size_t N>
const T& pick(Script& in, const T (&table)[N]) {
  return table[in.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

// World coordinates a little beyond the world window (0, 0)-(1, 1) on every side.
double place(Script& in) { return in.ConsumeFloatingPointInRange<double>(-0.2, 1.2); }
double offset(Script& in, double most) { return in.ConsumeFloatingPointInRange<double>(-most, most); }
double fraction(Script& in) { return in.ConsumeFloatingPointInRange<double>(0.0, 1.0); }

// The script's values for an example object of a kind.
class ScriptValues final : public ExampleValues {
 public:
  explicit ScriptValues(Script& in) : in_(in) {}
  double Fraction() override { return fraction(in_); }
  double Offset(double most) override { return offset(in_, most); }
  int Choice(int count) override { return in_.ConsumeIntegralInRange<int>(0, count - 1); }
  const char* ColorName() override { return pick(in_, kColors); }
  const char* FontName() override { return pick(in_, kFonts); }
  const char* Words() override { return pick(in_, kTexts); }

 private:
  Script& in_;
};

// An object of any kind the framework has, as its row in the table of kinds makes it.
AnimObject* make_object(Script& in, View* view) {
  const int visible = in.ConsumeIntegralInRange<int>(0, 4) != 0 ? 1 : 0;
  const double x = place(in), y = place(in);
  const std::span<const ObjectKind> kinds = object_kinds();
  const ObjectKind& kind = kinds[in.ConsumeIntegralInRange<std::size_t>(0, kinds.size() - 1)];
  ScriptValues values(in);
  return kind.example(view, visible, x, y, values);
}

Action make_action(Script& in, bool draw_over) {
  const char* type = draw_over ? pick(in, kDrawOverTypes) : pick(in, kActionTypes);
  const std::string name = type;
  if (name == "COLOR") return Action(type, pick(in, kColors));
  if (name == "ALTER") return Action(type, pick(in, kTexts));
  if (draw_over && name == "FILL") {
    static constexpr double kFills[] = {1.0, 1.0, -1.0, 0.3, -0.3, 0.05};
    const double fill = pick(in, kFills);
    return Action(type, 1, &fill, &fill);
  }
  const int n = draw_over && name != "VIS" ? 1 : in.ConsumeIntegralInRange<int>(1, 6);
  std::vector<double> dx(n), dy(n);
  const double most = name == "MOVE" ? 0.2 : (name == "FILL" ? 0.6 : (name.starts_with("ALTER_") ? 0.05 : 0.15));
  for (int i = 0; i < n; ++i) {
    dx[i] = offset(in, most);
    dy[i] = offset(in, most);
  }
  return Action(type, n, dx.data(), dy.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script in(data, size);
  init_run_control();
  run_control().paused = 0;
  run_control().step_requested = 0;
  run_control().frame_delay = 0;

  std::vector<std::unique_ptr<Set>> sets;
  {
    auto view = std::make_unique<View>();
    view->Open("picture fuzz", COORDS_FIXED, in.ConsumeIntegralInRange<int>(100, 260),
               in.ConsumeIntegralInRange<int>(120, 300));
    platform::headless::run_pending();

    int last_frame = 8;
    std::vector<AnimObject*> objects;
    std::string log;  // the script, told when a frame breaks the rule
    const bool draw_over = in.ConsumeBool();
    if (draw_over) log += "changes that may be drawn over\n";
    const int count = in.ConsumeIntegralInRange<int>(1, 12);
    for (int i = 0; i < count; ++i) {
      AnimObject* object = make_object(in, view.get());
      const int origin = in.ConsumeIntegralInRange<int>(0, draw_over ? 16 : 6);
      object->Originate(origin);
      last_frame = std::max(last_frame, origin);
      double x = 0, y = 0;
      object->GetImpl()->GetLocation(&x, &y);
      log += "object " + std::to_string(i) + " kind " + std::to_string(object->GetKind()) + " at " +
             std::to_string(x) + " " + std::to_string(y) + " from " + std::to_string(origin) + "\n";
      objects.push_back(object);
    }
    // Followers move with their leaders, through a path of their own.
    for (std::size_t i = 1; i < objects.size() && !draw_over; ++i) {
      if (in.ConsumeIntegralInRange<int>(0, 5) != 0) continue;
      const std::size_t leader = in.ConsumeIntegralInRange<std::size_t>(0, i - 1);
      objects[i]->AttachTo(objects[leader], in.ConsumeIntegralInRange<int>(0, 8), in.ConsumeIntegralInRange<int>(0, 8),
                           offset(in, 0.1), offset(in, 0.1));
      log += "attach " + std::to_string(i) + " to " + std::to_string(leader) + "\n";
    }
    const int set_count = in.ConsumeIntegralInRange<int>(0, 2);
    for (int s = 0; s < set_count; ++s) {
      std::vector<AnimObject*> members;
      for (AnimObject* object : objects) {
        if (in.ConsumeBool()) members.push_back(object);
      }
      sets.push_back(std::make_unique<Set>(view.get(), static_cast<int>(members.size()), members.data()));
    }

    const int programs = in.ConsumeIntegralInRange<int>(0, 24);
    for (int p = 0; p < programs; ++p) {
      const int frame = in.ConsumeIntegralInRange<int>(0, 24);
      const std::size_t target = in.ConsumeIntegralInRange<std::size_t>(0, objects.size() + sets.size() - 1);
      AnimObject* object = target < objects.size() ? objects[target] : sets[target - objects.size()].get();
      if (!draw_over && target < objects.size() && in.ConsumeIntegralInRange<int>(0, 11) == 0) {
        const std::size_t other = in.ConsumeIntegralInRange<std::size_t>(0, objects.size() - 1);
        const int keep = in.ConsumeBool() ? 1 : 0;
        object->Change(frame, objects[other], keep);
        log += "change " + std::to_string(target) + " to " + std::to_string(other) + " at " + std::to_string(frame) +
               "\n";
        last_frame = std::max(last_frame, frame + 1);
        continue;
      }
      if (!draw_over && in.ConsumeIntegralInRange<int>(0, 15) == 0) {
        object->Delete(frame);
        log += "delete " + std::to_string(target) + " at " + std::to_string(frame) + "\n";
        last_frame = std::max(last_frame, frame + 1);
        continue;
      }
      const Action action = make_action(in, draw_over);
      object->Program(frame, &action);
      log += "program " + std::string(action.type) + " x" + std::to_string(action.Length()) + " on " +
             std::to_string(target) + " at " + std::to_string(frame) + "\n";
      last_frame = std::max(last_frame, frame + action.Length());
    }

    for (int t = 0; t <= last_frame; ++t) {
      view->time = view->Animate(view->time, 1);
      // What the next frame chooses by: the shapes kept in drawing order are the objects' own
      // now, and no object meets a region its footprint misses.
      fuzz_check(view->Planner().KeptBoundsAreCurrent(), "the kept shapes are current and in drawing order", log);
      for (AnimObject* object : objects) {
        for (int k = 0; k < 3; ++k) {
          const int left = in.ConsumeIntegralInRange<int>(-4, view->pixelWidth);
          const int top = in.ConsumeIntegralInRange<int>(-4, view->pixelHeight);
          const platform::PixelRect region{left, top, left + in.ConsumeIntegralInRange<int>(1, 40),
                                           top + in.ConsumeIntegralInRange<int>(1, 40)};
          if (object->Meets(region)) {
            fuzz_check(platform::rects_meet(object->Footprint(), region), "an object meets only what its footprint does",
                       log);
          }
        }
      }
      const platform::Surface& picture = *view->GetPixmap()->surface();
      const platform::Surface full = exact_picture::full_redraw(*view);
      const long wrong = ::picture::difference(picture, full).pixels;
      if (wrong != 0) {
        auto text = [](const platform::PixelRect& r) {
          return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                 std::to_string(r.bottom);
        };
        platform::PixelRect differ{};
        for (int y = 0; y < picture.height(); ++y) {
          for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != full.pixel(x, y)) differ = platform::union_rects(differ, {x, y, x + 1, y + 1});
          }
        }
        log += "frame " + std::to_string(t) + ": " + std::to_string(wrong) + " pixels differ within " + text(differ) +
               "; the frame repainted " + text(view->Planner().RegionBox());
      }
      fuzz_check(wrong == 0, "every frame equals its full redraw", log);
    }
    sets.clear();  // before the view destroys their members
    // A deleted object has left the view; its handle is the program's to destroy.
    for (AnimObject* object : objects) {
      if (object->GetImpl() == nullptr && object->GetEntry() == nullptr) delete object;
    }
  }
  platform::headless::reset();
  return 0;
}
