// A window manager asks the program's windows to close in orders and at moments a user would not
// choose: the view twice, the view before Start or during a console read, the panel and the
// console at once, every window together. The program never crashes or hangs: it ends with exit
// code 0 and nothing printed, when a close ends it or at Quit.
#include <gtest/gtest.h>

#include <poll.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"

namespace {

using e2e::server;

constexpr const char* kTitle = "GraphView: Breadth First Search";
// Two vertices, the matrix cut short after its first row: the program then waits for the
// keyboard to type the second row.
constexpr const char* kHalfAMatrix = "2\n0.3 0.5\n0.7 0.5\n0\n1\n";

enum class Step {
  Start,          // the Start button
  CloseView,      // a close request to the view window
  CloseConsole,   // ... to the console
  ClosePanel,     // ... to the control panel
  TypeTheRest,    // the missing matrix row typed, each entry ended with Return
  Settle,         // half a second for the search to run on, undrawn
};

struct CloseOrder {
  const char* name;
  std::vector<Step> steps;
  bool ends_by_itself;  // false: Quit ends it afterwards
};

void PrintTo(const CloseOrder& c, std::ostream* os) { *os << c.name; }

const std::vector<CloseOrder>& orders() {
  static const std::vector<CloseOrder> all = {
      {"ViewTwiceThenQuit", {Step::CloseView, Step::CloseView, Step::Start, Step::TypeTheRest, Step::Settle}, false},
      {"ViewBeforeStart", {Step::CloseView, Step::Start, Step::TypeTheRest, Step::Settle}, false},
      {"ViewDuringAConsoleRead", {Step::Start, Step::CloseView, Step::TypeTheRest, Step::Settle}, false},
      {"PanelAndConsoleAtOnce", {Step::Start, Step::ClosePanel, Step::CloseConsole}, true},
      {"ConsoleAndPanelAtOnce", {Step::CloseConsole, Step::ClosePanel}, true},
      {"EveryWindowTogether", {Step::Start, Step::CloseView, Step::CloseConsole, Step::ClosePanel}, true},
      {"ConsoleDuringARead", {Step::Start, Step::CloseConsole}, true},
  };
  return all;
}

using CloseOrders = e2e::OnScreen<::testing::TestWithParam<CloseOrder>>;

TEST_P(CloseOrders, TheProgramEndsCleanly) {
  const CloseOrder& c = GetParam();
  e2e::Session s("breadthwalk", e2e::write_temp_file(kHalfAMatrix));
  const xvfb::XWindowId view = s.wait_for_view(kTitle);
  ASSERT_NE(view, 0u);
  ASSERT_NE(s.panel, 0u);
  ASSERT_NE(s.console, 0u);
  for (const Step step : c.steps) {
    switch (step) {
      case Step::Start: ASSERT_TRUE(s.click_panel(e2e::kStartButton)); break;
      // Each request reaches the server; one to a window already hidden or gone is refused
      // there, which is no concern of the program's.
      case Step::CloseView: s.request_close(view); break;
      case Step::CloseConsole: s.request_close(s.console); break;
      case Step::ClosePanel: s.request_close(s.panel); break;
      case Step::TypeTheRest:
        // The file runs out inside the matrix: the program reads on from the keyboard.
        poll(nullptr, 0, 300);
        for (const char* entry : {"0", "0"}) ASSERT_TRUE(server().type(entry) && server().key("Return"));
        break;
      case Step::Settle: poll(nullptr, 0, 500); break;
    }
  }
  if (c.ends_by_itself) {
    const std::optional<int> code = s.run.wait_exit(10000);
    ASSERT_TRUE(code.has_value()) << "the program did not end";
    EXPECT_EQ(*code, 0) << "ended by signal " << s.run.end_signal();
    EXPECT_EQ(s.run.err(), "");
    EXPECT_EQ(s.run.out(), "");
    return;
  }
  ASSERT_TRUE(s.run.running()) << "the program ended by itself";
  EXPECT_FALSE(server().find_window(kTitle, 0).has_value()) << "the closed view is shown again";
  s.expect_quits_cleanly();
}

INSTANTIATE_TEST_SUITE_P(Orders, CloseOrders, ::testing::ValuesIn(orders()),
                         [](const ::testing::TestParamInfo<CloseOrder>& info) { return std::string(info.param.name); });

}  // namespace
