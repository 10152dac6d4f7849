// Losing the display under a running program: at several moments of each program's run, and in
// three ways (the server killed, the server shut down, the connection closed by the server),
// every run ends by itself with exit code 1 and exactly one line on standard error. Each run
// has an X server of its own, since every run ends it. And the terminal going away (SIGHUP)
// ends a program at once, as Ctrl+C there does.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/support/graph_picture.h"
#include "tests/e2e/support/program_run.h"
#include "tests/e2e/support/session.h"
#include "tests/support/example_file.h"

namespace {

// Runs of each case; a longer soak: LUMEQ_LOST_DISPLAY_RUNS=30.
int runs_per_case() {
  const char* runs = std::getenv("LUMEQ_LOST_DISPLAY_RUNS");
  const int n = runs != nullptr ? std::atoi(runs) : 0;
  return n > 0 ? n : 3;
}

// The bound on "ended by itself": far above the time it takes (tens of milliseconds, printed
// with each case), so that a loaded machine cannot make it fail; a program that spins or waits
// for ever does not end at all.
constexpr int kEndsWithinMs = 10000;

long now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void pause_ms(int ms) { poll(nullptr, 0, ms); }

enum class Moment {
  BeforeStart,         // the view is open and the animation holds until Start
  WhileTyping,         // a console read waits, half a line typed
  DuringTheAnimation,  // frames are being drawn and shown
  WithoutItsView,      // the view was closed: the animation runs on without drawing
  InTheWaitLoop,       // the final picture is shown: the program idles until Quit
};

enum class Loss { ServerKilled, ServerShutDown, ConnectionClosed };

const char* name_of(Loss loss) {
  switch (loss) {
    case Loss::ServerKilled: return "server killed";
    case Loss::ServerShutDown: return "server shut down";
    case Loss::ConnectionClosed: return "connection closed";
  }
  return "?";
}

struct LostDisplayCase {
  const char* name;
  const char* program;
  const char* view_title;
  Moment moment;
};

void PrintTo(const LostDisplayCase& c, std::ostream* os) { *os << c.name; }

constexpr const char* kDepthTitle = "GraphView: Depth First Search";
constexpr const char* kBreadthTitle = "GraphView: Breadth First Search";
constexpr const char* kQueryTitle = "Queries on Time Sensitive Data Using a Super Cached Data Base";

bool is_timequery(const LostDisplayCase& c) { return std::string(c.program) == "timequery"; }

// One vertex: a search of a few frames, so the wait loop comes soon after Start.
constexpr const char* kOneVertex = "1\n0.5 0.5\n0\n";

// A long animation for the moments before and during it; a short one to reach the wait loop.
std::string input_for(const LostDisplayCase& c) {
  if (c.moment == Moment::WhileTyping) return "";
  if (is_timequery(c)) return "30414\n";
  if (c.moment == Moment::InTheWaitLoop) return kOneVertex;
  return example_file::read_example("graph-small.txt");
}

// Waits until the view shows the one vertex reached: the search is over.
bool wait_for_the_final_picture(const xvfb::Server& x, xvfb::XWindowId view, int timeout_ms) {
  const long deadline = now_ms() + timeout_ms;
  while (now_ms() < deadline) {
    const std::optional<platform::Surface> shot = x.screenshot(view);
    if (shot && e2e::final_picture_problem(*shot, {{0.5, 0.5, true}}).empty()) return true;
    pause_ms(50);
  }
  return false;
}

// A killed server leaves its socket and lock file behind; the next server would reclaim them,
// but a test run should leave /tmp as it found it.
// Only while the lock still names the killed server: another server may have taken the number.
void forget_killed_server(xvfb::Server& x) {
  const std::string number = x.display().substr(1);
  const pid_t killed = x.pid();
  x.stop();
  const std::string lock = "/tmp/.X" + number + "-lock";
  std::ifstream in(lock);
  long holder = 0;
  if (!(in >> holder) || holder != killed) return;
  unlink(("/tmp/.X11-unix/X" + number).c_str());
  unlink(lock.c_str());
}

class LostDisplay : public ::testing::TestWithParam<LostDisplayCase> {
 protected:
  void SetUp() override {
    if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
  }

  // Brings the program to the case's moment on its own server (a fatal failure if it never
  // gets there); panel: the control panel's window.
  static void reach(const LostDisplayCase& c, const xvfb::Server& x, int attempt, xvfb::XWindowId* panel) {
    *panel = x.find_window("Lumeq for Windows", 15000).value_or(0);
    ASSERT_NE(*panel, 0u) << "no control panel";
    if (c.moment == Moment::WhileTyping) {
      ASSERT_TRUE(x.find_window("Console", 5000).has_value()) << "no console";
      ASSERT_TRUE(x.type("12"));
      return;
    }
    const xvfb::XWindowId view = x.find_window(c.view_title, 15000).value_or(0);
    ASSERT_NE(view, 0u) << "no view window";
    if (c.moment == Moment::BeforeStart) return;
    ASSERT_TRUE(x.click_in(*panel, e2e::kStartButton.x, e2e::kStartButton.y));
    switch (c.moment) {
      case Moment::DuringTheAnimation:
        // A little later in each run, so the runs meet different frames.
        pause_ms(150 + 120 * attempt);
        return;
      case Moment::WithoutItsView:
        ASSERT_EQ(x.run({e2e::binary("x_request_close"), std::to_string(view)}).status, 0);
        pause_ms(150 + 120 * attempt);
        return;
      case Moment::InTheWaitLoop:
        ASSERT_TRUE(wait_for_the_final_picture(x, view, 20000)) << "the search did not come to its end";
        return;
      default:
        return;
    }
  }

  static void lose(Loss loss, xvfb::Server& x, xvfb::XWindowId panel) {
    switch (loss) {
      case Loss::ServerKilled: kill(x.pid(), SIGKILL); break;
      case Loss::ServerShutDown: kill(x.pid(), SIGTERM); break;
      // What a window manager's "kill this client" does: the server drops the connection.
      case Loss::ConnectionClosed: ASSERT_EQ(x.run({"xdotool", "windowkill", std::to_string(panel)}).status, 0); break;
    }
  }
};

TEST_P(LostDisplay, EndsAtOnceWithExitCodeOneAndOneLine) {
  const LostDisplayCase& c = GetParam();
  const std::string input = e2e::write_temp_file(input_for(c));
  std::vector<long> exit_ms;
  const int runs = runs_per_case();
  for (int attempt = 0; attempt < runs; ++attempt) {
    const Loss loss = static_cast<Loss>((attempt + static_cast<int>(c.moment)) % 3);
    SCOPED_TRACE(std::string("run ") + std::to_string(attempt + 1) + ", " + name_of(loss));
    xvfb::Server x(1280, 1024);
    ASSERT_TRUE(x.started()) << x.error();
    e2e::ProgramRun run(e2e::binary(c.program), input, e2e::RunSettings{{}, x.display(), e2e::StandardStreams::Files});
    ASSERT_TRUE(run.started());
    xvfb::XWindowId panel = 0;
    reach(c, x, attempt, &panel);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(run.running()) << "the program ended before the display went";

    lose(loss, x, panel);
    if (HasFatalFailure()) return;
    // From the moment the loss is done (a closed connection: once the tool that asked for it
    // has returned).
    const long lost_at = now_ms();
    const std::optional<int> code = run.wait_exit(kEndsWithinMs);
    ASSERT_TRUE(code.has_value()) << "the program is still running " << kEndsWithinMs << " ms after the loss";
    exit_ms.push_back(now_ms() - lost_at);
    EXPECT_EQ(*code, 1) << "ended by signal " << run.end_signal();
    EXPECT_EQ(run.err(), std::string(c.program) + ": lost the connection to the display \"" + x.display() + "\"\n");
    EXPECT_EQ(run.out(), "");
    if (loss == Loss::ServerKilled) forget_killed_server(x);
  }
  std::sort(exit_ms.begin(), exit_ms.end());
  std::ostringstream times;
  for (const long ms : exit_ms) times << " " << ms;
  std::cout << "[ TIMES    ] " << c.name << ": ended " << exit_ms.size() << " of " << runs
            << " runs, ms after the loss:" << times.str() << "\n";
}

// Every program at every moment of its run; timequery's animation is too long to wait for
// its end here (its wait loop is the same loop as the search programs').
const std::vector<LostDisplayCase>& cases() {
  static const std::vector<LostDisplayCase> all = {
      {"depthwalk_BeforeStart", "depthwalk", kDepthTitle, Moment::BeforeStart},
      {"depthwalk_WhileTyping", "depthwalk", kDepthTitle, Moment::WhileTyping},
      {"depthwalk_DuringTheAnimation", "depthwalk", kDepthTitle, Moment::DuringTheAnimation},
      {"depthwalk_WithoutItsView", "depthwalk", kDepthTitle, Moment::WithoutItsView},
      {"depthwalk_InTheWaitLoop", "depthwalk", kDepthTitle, Moment::InTheWaitLoop},
      {"breadthwalk_BeforeStart", "breadthwalk", kBreadthTitle, Moment::BeforeStart},
      {"breadthwalk_WhileTyping", "breadthwalk", kBreadthTitle, Moment::WhileTyping},
      {"breadthwalk_DuringTheAnimation", "breadthwalk", kBreadthTitle, Moment::DuringTheAnimation},
      {"breadthwalk_WithoutItsView", "breadthwalk", kBreadthTitle, Moment::WithoutItsView},
      {"breadthwalk_InTheWaitLoop", "breadthwalk", kBreadthTitle, Moment::InTheWaitLoop},
      {"timequery_BeforeStart", "timequery", kQueryTitle, Moment::BeforeStart},
      {"timequery_WhileTyping", "timequery", kQueryTitle, Moment::WhileTyping},
      {"timequery_DuringTheAnimation", "timequery", kQueryTitle, Moment::DuringTheAnimation},
      {"timequery_WithoutItsView", "timequery", kQueryTitle, Moment::WithoutItsView},
  };
  return all;
}

// The hang-up keeps its default action: the program started from that terminal goes with it
// (nohup, which ignores the signal, keeps it running). Nothing may hold it up or print.
TEST(TerminalGoingAway, EndsTheProgramAtOnce) {
  if (!e2e::have_display_tools()) GTEST_SKIP() << "needs Xvfb, xdotool and ImageMagick (scripts/setup installs them)";
  e2e::Session s("depthwalk", e2e::write_temp_file(example_file::read_example("graph-small.txt")));
  ASSERT_NE(s.wait_for_view(kDepthTitle), 0u);
  ASSERT_TRUE(s.click_panel(e2e::kStartButton));
  pause_ms(300);
  ASSERT_EQ(kill(s.run.pid(), SIGHUP), 0);
  const std::optional<int> code = s.run.wait_exit(kEndsWithinMs);
  ASSERT_TRUE(code.has_value()) << "the program is still running after the hang-up";
  EXPECT_EQ(s.run.end_signal(), SIGHUP);
  EXPECT_EQ(s.run.err(), "");
  EXPECT_EQ(s.run.out(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, LostDisplay, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<LostDisplayCase>& info) { return std::string(info.param.name); });

}  // namespace
