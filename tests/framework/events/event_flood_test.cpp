// A driver that sends an unregistered event in an endless loop, as a driver that forgot to
// register "WAIT" does: the panel's Quit button still ends the program, and standard output gets
// the specified line up to the bound and a few counts, not a line per send.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "framework/events/algo_animator.h"
#include "framework/events/event_errors.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/program_main.h"
#include "framework/shell/startup.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"

namespace {

class IdleAnimator : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override { return 1; }
};

// After this many idle polls of the flooding loop a user clicks Quit.
constexpr int kPollsBeforeQuit = 400;

}  // namespace

int program_main(int, char**) {
  static IdleAnimator animator;
  animator.AlgoEvtRegister("VISIT", "dd");
  animator.SendAlgoEvt("VISIT", 1, 2);
  const int idle_before = platform::headless::idle_calls();
  platform::headless::set_idle_hook([idle_before] {
    if (platform::headless::idle_calls() - idle_before < kPollsBeforeQuit) return;
    platform::Window* quit = control_panel_state().controls[PANEL_QUIT_BUTTON];
    const platform::PixelRect area = platform::client_rect(quit);
    platform::headless::click(quit, area.width() / 2, area.height() / 2);
  });
  // Never registered. Without the windows getting their messages the loop would run forever:
  // a million sends are a failure.
  for (int i = 0; i < 1000000; ++i) animator.SendAlgoEvt("WAIT");
  std::exit(4);
}

namespace {

[[noreturn]] void flood_until_quit(const std::string& out_path) {
  if (std::freopen(out_path.c_str(), "w", stdout) == nullptr) std::exit(3);
  run_startup(0, nullptr);
  std::exit(2);  // program_main does not return
}

TEST(EventFloodDeathTest, QuitWorksAndTheLinesAreCounted) {
  const std::string out_path = testing::TempDir() + "event_flood_stdout.txt";
  EXPECT_EXIT(flood_until_quit(out_path), testing::ExitedWithCode(0), "");

  std::ifstream in(out_path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  const std::string first =
      "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name WAIT\n";
  std::string written;
  for (int i = 0; i < ALGO_ERROR_LINES_IN_A_ROW; ++i) written += first;
  ASSERT_EQ(out.substr(0, written.size()), written) << out;
  // The loop ran until the click: hundreds of sends, the ones past the bound written as the
  // counts at 10 and 100 and the total on the way out.
  EXPECT_TRUE(std::regex_match(out.substr(written.size()),
                               std::regex("ERROR \\(repeated\\): the line above came 10 more times so far\n"
                                          "ERROR \\(repeated\\): the line above came 100 more times so far\n"
                                          "ERROR \\(repeated\\): the line above came [1-9][0-9][0-9] more times in all\n")))
      << out;
}

}  // namespace
