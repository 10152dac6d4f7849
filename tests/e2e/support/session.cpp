// A program's session on the tests' X server: its windows and the clicks on their controls.
#include "tests/e2e/support/session.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cmath>
#include <cstring>

namespace e2e {

namespace {

const char* const kViewButtons[] = {"L", "R", "D", "U", "In", "Out", "Debug", "Refresh", "Close"};

// The tests of one binary share an X server. A program ended by the previous test may still
// have windows there for a moment after it died; looking its titles up then would find them.
std::string binary_once_earlier_windows_are_gone(const char* program) {
  for (const char* title : {"Lumeq for Windows", "Console"}) {
    for (int waited = 0; waited <= 5000 && server().find_window(title, 0); waited += 50) {
      poll(nullptr, 0, 50);
    }
  }
  return binary(program);
}

}  // namespace

::testing::AssertionResult view_shows(xvfb::XWindowId view, const std::vector<GraphVertex>& vertices, int timeout_ms) {
  std::string problem;
  const auto shot = shoot_until(
      view,
      [&](const platform::Surface& s) {
        problem = final_picture_problem(s, vertices);
        return problem.empty();
      },
      timeout_ms);
  if (shot) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << problem;
}

Session::Session(const char* program, const std::string& input_path, bool find_windows, StandardStreams streams,
                 const std::vector<std::string>& args)
    : run(binary_once_earlier_windows_are_gone(program), input_path, RunSettings{args, "", streams}) {
  if (!run.started() || !find_windows) return;
  // A sanitized build starts slowly: give it time.
  panel = server().find_window("Lumeq for Windows", 15000).value_or(0);
  console = server().find_window("Console", 5000).value_or(0);
}

xvfb::XWindowId Session::wait_for_view(const std::string& title, int timeout_ms) {
  return server().find_window(title, timeout_ms).value_or(0);
}

bool Session::click_view_button(xvfb::XWindowId view, const std::string& label) const {
  const std::optional<Geometry> g = window_geometry(view);
  if (!g) return false;
  const int y = static_cast<int>((g->height - 3 * kCharHeight) + 0.625 * kCharHeight) + 14;
  for (int i = 0; i < 9; ++i) {
    if (label != kViewButtons[i]) continue;
    const int x = i < 6 ? static_cast<int>(kCharWidth * (4.5 * i + 1)) + 2 * kCharWidth
                        : static_cast<int>(g->width - kCharWidth * (0.5 * (8 - i) + 1 + 8 * (9 - i))) +
                              4 * kCharWidth;
    return server().click_in(view, x, y);
  }
  return false;
}

bool Session::request_close(xvfb::XWindowId window) const {
  return server().run({binary("x_request_close"), std::to_string(window)}).status == 0;
}

bool Session::wait_until_gone(const std::string& title, int timeout_ms) const {
  for (int waited = 0; waited <= timeout_ms; waited += 50) {
    if (!server().find_window(title, 0)) return true;
    poll(nullptr, 0, 50);
  }
  return false;
}

std::optional<int> Session::quit() {
  if (!click_panel(kQuitButton)) return std::nullopt;
  return run.wait_exit(10000);
}

void Session::expect_quits_cleanly() {
  const std::optional<int> code = quit();
  ASSERT_TRUE(code.has_value()) << "Quit did not end the program";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(run.err(), "");
  EXPECT_EQ(run.out(), "");
}

}  // namespace e2e
