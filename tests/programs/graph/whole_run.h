// Whole runs of a search program on the headless host: the real start-up, a driver fed from an
// example file, and an animator that checks every event's frame count against its budget and,
// when the idle loop begins, the final picture. The run happens in a death test's child; it
// ends with exit code 0 and "WHOLE RUN OK" on standard error when everything held.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/repaint_planner.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/view_window.h"
#include "framework/objects/anim_object_impl.h"
#include "framework/objects/line.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "framework/shell/startup.h"
#include "platform/host/headless/headless_host.h"
#include "platform/raster/surface.h"
#include "platform/window/window.h"
#include "programs/graph/graph_animator.h"
#include "tests/support/exact_picture.h"
#include "tests/support/example_file.h"

namespace graph_test {

class CheckedRun : public GraphAnimator {
 public:
  explicit CheckedRun(const char* example_file, bool check_every_frame = false)
      : example(example_file), exact(check_every_frame) {
    if (exact) {
      exact_picture::watch(view);
      platform::headless::set_idle_hook(exact_picture::rearm);
    }
  }
  std::string example;
  bool exact = false;  // every frame's picture is compared with a full redraw of it

  int HandleAlgoEvt() override {
    const std::string name = eventName;
    if (name == "WAIT") Finish();
    const int before = view.time;
    const int expected = Budget(name);
    const int result = GraphAnimator::HandleAlgoEvt();
    if (view.time - before != expected) {
      Fail(name + " took " + std::to_string(view.time - before) + " frames, budget " +
           std::to_string(expected));
    }
    total_ += expected;
    return result;
  }

 private:
  struct Vertex {
    double x = 0, y = 0;
    bool reached = false;
  };

  static int Steps(double fx, double fy, double tx, double ty) {
    return Action("MOVE", Location(fx, fy), Location(tx, ty), 0.01).Length();
  }

  // The frames each event should take, from a shadow of the graph and of the cursor.
  int Budget(const std::string& name) {
    const int v = intParams[0];
    if (name == "INIT") return 1;
    if (name == "VERTEX") {
      if (static_cast<int>(vertices_.size()) <= v) vertices_.resize(v + 1);
      vertices_[v].x = doubleParams[0];
      vertices_[v].y = doubleParams[1];
      return 1;
    }
    if (name == "EDGE") {
      if (intParams[2] <= intParams[1]) return 0;
      edges_.emplace(intParams[1], intParams[2]);
      return 1;
    }
    if (name == "NEW_COMP") {
      cursor_x_ = vertices_[v].x;
      cursor_y_ = vertices_[v].y;
      return 2;
    }
    if (name == "VISIT" || name == "BACKTRACK") {
      const int n = Steps(cursor_x_, cursor_y_, vertices_[v].x, vertices_[v].y);
      cursor_x_ = vertices_[v].x;
      cursor_y_ = vertices_[v].y;
      if (name == "VISIT") {
        vertices_[v].reached = true;
        ++visits_;
      }
      return name == "VISIT" ? n + 3 : n + 1;
    }
    if (name == "DONE" || name == "END_COMP") return 1;
    return 0;
  }

  void Fail(const std::string& what) {
    if (++failures_ <= 10) std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  }

  // The drawing area's pixel (x, y) as the host shows it.
  platform::ColorValue Shown(const platform::Surface& top, int x, int y) const {
    if (x < 0 || y < 0 || x >= view.pixelWidth || y >= view.pixelHeight) return 0xFFFFFFFFu;
    return top.pixel(area_x_ + x, area_y_ + y);
  }

  // Pixels within r pixels of (cx, cy) (r > 0) and how many of them are black.
  std::pair<int, int> BlackWithin(const platform::Surface& top, int cx, int cy, double r) const {
    int all = 0, black = 0;
    const int k = static_cast<int>(r) + 1;
    for (int dy = -k; dy <= k; ++dy) {
      for (int dx = -k; dx <= k; ++dx) {
        if (dx * dx + dy * dy > r * r) continue;
        ++all;
        if (Shown(top, cx + dx, cy + dy) == GetXColor(7)) ++black;
      }
    }
    return {all, black};
  }

  void CheckPicture() {
    platform::headless::run_pending();
    platform::Window* area = view.window->drawingArea.window();
    const platform::PixelRect outer = platform::window_rect(area);
    const platform::PixelRect inner = platform::client_rect(area);
    area_x_ = outer.left + (outer.width() - inner.width()) / 2;
    area_y_ = outer.top + (outer.height() - inner.height()) / 2;
    const platform::Surface top = platform::headless::pixels(area);
    // LUMEQ_WHOLE_RUN_PNG=<folder> keeps each final picture for a look.
    if (const char* folder = std::getenv("LUMEQ_WHOLE_RUN_PNG")) {
      std::string title = platform::window_text(view.window->window());
      for (char& c : title) c = c == ' ' || c == ':' ? '_' : c;
      platform::headless::write_png(area, std::string(folder) + "/" + title + "-" + example + ".png");
    }

    const double radius = view.LengthToPixelsX(0.015);
    for (std::size_t v = 0; v < vertices_.size(); ++v) {
      const int cx = view.ToPixelX(vertices_[v].x), cy = view.ToPixelY(vertices_[v].y);
      const auto [all, black] = BlackWithin(top, cx, cy, radius - 1.5);
      if (vertices_[v].reached && black != all) {
        Fail("vertex " + std::to_string(v) + " is not a black disc");
      }
      // A ring is black on its rim and open inside, where only edge ends may cross it.
      if (!vertices_[v].reached) {
        if (black * 2 > all) Fail("vertex " + std::to_string(v) + " is filled but was never reached");
        const auto [rim_all, rim_black] = BlackWithin(top, cx, cy, radius + 1.5);
        if ((rim_black - black) * 5 < rim_all - all) Fail("vertex " + std::to_string(v) + " has no ring");
      }
    }

    // Each edge once: one Line per pair, between the pair's centers, shown at its middle.
    std::set<std::pair<int, int>> drawn;
    int lines = 0;
    for (ViewEntry* e = view.drawingFirst; e != nullptr; e = e->next) {
      if (e->object->GetKind() != KIND_LINE) continue;
      ++lines;
      const auto* line = static_cast<const LineImpl*>(e->object->GetImpl());
      for (const auto& [a, b] : edges_) {
        if (std::fabs(line->x - vertices_[a].x) < 1e-9 && std::fabs(line->y - vertices_[a].y) < 1e-9 &&
            std::fabs(line->x + line->dx - vertices_[b].x) < 1e-9 &&
            std::fabs(line->y + line->dy - vertices_[b].y) < 1e-9) {
          drawn.emplace(a, b);
        }
      }
    }
    if (lines != static_cast<int>(edges_.size()) || drawn != edges_) {
      Fail(std::to_string(lines) + " lines for " + std::to_string(edges_.size()) + " edges");
    }
    for (const auto& [a, b] : edges_) {
      const double mx = (vertices_[a].x + vertices_[b].x) / 2, my = (vertices_[a].y + vertices_[b].y) / 2;
      bool inside_ring = false;
      for (const Vertex& w : vertices_) {
        inside_ring |= !w.reached && std::hypot(w.x - mx, w.y - my) < 0.02;
      }
      // The rasterised line passes within a pixel of the rounded middle.
      if (!inside_ring && BlackWithin(top, view.ToPixelX(mx), view.ToPixelY(my), 1.5).second == 0) {
        Fail("edge " + std::to_string(a) + "-" + std::to_string(b) + " is not shown");
      }
    }

    if (view.cursor->GetImpl()->IsVisible() != 0) Fail("the cursor is visible");
    for (int y = 0; y < view.pixelHeight; ++y) {
      for (int x = 0; x < view.pixelWidth; ++x) {
        if (Shown(top, x, y) == GetXColor(2)) {
          Fail("green at " + std::to_string(x) + ", " + std::to_string(y));
          y = view.pixelHeight;
          break;
        }
      }
    }
  }

  [[noreturn]] void Finish() {
    if (view.time != total_) {
      Fail("the clock is at " + std::to_string(view.time) + ", the budgets add up to " +
           std::to_string(total_));
    }
    if (view.open != 0) CheckPicture();
    else Fail("the view never opened");
    if (exact) {
      std::fprintf(stderr, "%s\n", exact_picture::report().c_str());
      if (exact_picture::tally.differing != 0 || exact_picture::tally.frames < total_) {
        Fail("not every frame equals a full redraw");
      }
      // An edge's frame only adds a line on top and raises its two circles; a visit's last
      // frame and a vertex's done only recolour and fill a circle in place (the cursor waits).
      // Each is drawn over the picture without a clear.
      const int drawn_over = view.Planner().DrawnOverFrames();
      const int expected = static_cast<int>(edges_.size()) + 2 * visits_;
      std::fprintf(stderr, "%d frames drawn over, %d expected at least\n", drawn_over, expected);
      if (drawn_over < expected) Fail("edges, visits and dones are not drawn over");
    }
    std::fprintf(stderr, "%d frames, %zu vertices, %zu edges\n", total_, vertices_.size(), edges_.size());
    if (failures_ == 0) std::fprintf(stderr, "WHOLE RUN OK\n");
    std::fflush(stderr);
    std::exit(failures_ == 0 ? 0 : 1);
  }

  std::vector<Vertex> vertices_;
  std::set<std::pair<int, int>> edges_;  // (from, to) with to > from: the lines to be drawn
  double cursor_x_ = 0.1, cursor_y_ = 0.1;
  int total_ = 0;
  int visits_ = 0;  // each is followed by its vertex's DONE
  int failures_ = 0;
  int area_x_ = 0, area_y_ = 0;
};

// Set by whole_run; the test binary's program_main hands it to its driver.
inline CheckedRun* checked_run = nullptr;

// Types the input into the console and runs start-up, which calls program_main. Run control is
// resumed at once, so the run goes through without a click.
[[noreturn]] inline void whole_run_of(const char* name, const std::string& text, bool check_every_frame) {
  static std::string input;
  input = text;
  console_set_input_text(input.c_str());
  checked_run = new CheckedRun(name, check_every_frame);
  run_startup(0, nullptr);
  std::abort();  // program_main never returns
}

[[noreturn]] inline void whole_run(const char* example) {
  whole_run_of(example, example_file::read_example(example), false);
}

// n vertices evenly round a circle, each joined to the next: every edge crosses no other, and
// the cursor's path runs along them.
inline std::string ring_graph(int n) {
  std::string text = std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * i / n;
    char line[64];
    std::snprintf(line, sizeof line, "%.4f %.4f\n", 0.5 + 0.35 * std::cos(angle), 0.5 + 0.35 * std::sin(angle));
    text += line;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) text += (j == (i + 1) % n || i == (j + 1) % n) ? "1\n" : "0\n";
  }
  return text;
}

// Whole runs in which every frame shown must equal a full redraw of it: a small graph and a ring.
inline void expect_every_frame_exact() {
  EXPECT_EXIT(whole_run_of("graph-small.txt", example_file::read_example("graph-small.txt"), true),
              testing::ExitedWithCode(0), testing::HasSubstr("WHOLE RUN OK"));
  EXPECT_EXIT(whole_run_of("ring-12", ring_graph(12), true), testing::ExitedWithCode(0),
              testing::HasSubstr("WHOLE RUN OK"));
}

// A whole run of every example graph, each in its own death-test child. graph-components.txt
// and graph-directed.txt leave vertices that cannot be reached from vertex 0.
inline void expect_example_runs_ok() {
  for (const char* example : {"graph-small.txt", "graph-components.txt", "graph-directed.txt",
                              "graph-grid-25.txt"}) {
    SCOPED_TRACE(example);
    EXPECT_EXIT(whole_run(example), testing::ExitedWithCode(0), testing::HasSubstr("WHOLE RUN OK"));
  }
}

}  // namespace graph_test
