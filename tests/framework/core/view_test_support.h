// A fixture for View tests on the headless host: one opened view, running (not paused), with
// helpers to read back its offscreen surface and what its drawing area shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/view.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/drawable.h"
#include "framework/graphics/view_window.h"
#include "framework/shell/print.h"
#include "framework/shell/run_control.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/framework/core/test_kind.h"
#include "tests/support/console_text.h"
#include "tests/support/running_run_control.h"

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_control_test::run_frames_back_to_back();
    view = std::make_unique<View>();
    view->Open("view test", COORDS_FIXED, 400, 300);
    platform::headless::run_pending();  // the first paint
  }
  void TearDown() override {
    view.reset();
    platform::headless::reset();
  }

  platform::Window* Area() const { return view->window->drawingArea.window(); }
  platform::ColorValue PixmapAt(int x, int y) const {
    return view->GetPixmap()->surface()->pixel(x, y);
  }
  // What the drawing area shows at its own pixel (x, y), once everything drawn was presented.
  platform::ColorValue ShownAt(int x, int y) {
    platform::headless::run_pending();
    platform::Surface shown = platform::headless::pixels(Area());
    return shown.pixel(x + kAreaOriginX, y + kAreaOriginY);
  }
  // The drawing area's client origin in its top-level window's client area: it sits at (0, 0)
  // and has a one-pixel border.
  static constexpr int kAreaOriginX = 1;
  static constexpr int kAreaOriginY = 1;

  static Action Moves(int n, double dx, double dy) {
    std::vector<double> xs(n, dx), ys(n, dy);
    return Action("MOVE", n, xs.data(), ys.data());
  }
  // The console's lines joined with "\n".
  static std::string ConsoleText() { return console_test::console_text(); }

  std::unique_ptr<View> view;
};
