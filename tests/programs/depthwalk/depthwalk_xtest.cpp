// depthwalk as a user runs it: the real program under Xvfb with the SDL host, a graph typed in
// from a file on standard input, started with a click on the panel's Start button and checked
// by screenshots of its view window; then Quit ends it with exit code 0.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/raster/surface.h"
#include "tests/support/xvfb.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Three vertices close together, so the whole search takes about a hundred frames.
constexpr const char* kGraph =
    "3\n0.4 0.4\n0.6 0.4\n0.5 0.6\n"
    "0\n1\n1\n1\n0\n1\n1\n1\n0\n";
struct Point {
  double x, y;
};
constexpr Point kVertices[] = {{0.4, 0.4}, {0.6, 0.4}, {0.5, 0.6}};

bool is_black(platform::ColorValue c) { return (c & 0xFFFFFFu) == 0; }
bool is_white(platform::ColorValue c) { return (c & 0xFFFFFFu) == 0xFFFFFFu; }
bool is_green(platform::ColorValue c) {
  const unsigned r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return g > 150 && r < 100 && b < 100;
}

// The drawing area inside a screenshot of the view window: the white rectangle around a point
// near its top-left corner, found by walking out from there to its black border. The point and
// the walks keep clear of the graph, whose black lines would stop a walk short.
struct Area {
  int left = 0, top = 0, right = 0, bottom = 0;  // the white interior, right and bottom excluded
  int px(double x) const { return left + static_cast<int>(x * (right - left) + 0.5); }
  int py(double y) const { return top + static_cast<int>((1.0 - y) * (bottom - top) + 0.5); }
};
std::optional<Area> find_area(const platform::Surface& shot) {
  const int mx = shot.width() / 8, my = shot.height() / 6;
  if (mx <= 0 || !is_white(shot.pixel(mx, my))) return std::nullopt;
  Area a;
  a.left = mx;
  while (a.left > 0 && !is_black(shot.pixel(a.left - 1, my))) --a.left;
  a.right = mx;
  while (a.right < shot.width() && !is_black(shot.pixel(a.right, my))) ++a.right;
  a.top = my;
  while (a.top > 0 && !is_black(shot.pixel(mx, a.top - 1))) --a.top;
  a.bottom = my;
  while (a.bottom < shot.height() && !is_black(shot.pixel(mx, a.bottom))) ++a.bottom;
  return a;
}

// The search is over when no green cursor is left and every vertex is a black disc.
bool finished(const platform::Surface& shot, const Area& a) {
  for (int y = a.top; y < a.bottom; ++y) {
    for (int x = a.left; x < a.right; ++x) {
      if (is_green(shot.pixel(x, y))) return false;
    }
  }
  for (const Point& v : kVertices) {
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (!is_black(shot.pixel(a.px(v.x) + dx, a.py(v.y) + dy))) return false;
      }
    }
  }
  return true;
}

class Program {
 public:
  Program(const std::string& display, const std::string& input_path) {
    const std::string path = std::string(LUMEQ_BINARY_DIR) + "/bin/depthwalk";
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    std::vector<char*> envp;
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_path.c_str(), O_RDONLY, 0);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Program() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  // The exit code once the program ended within the time limit; -1 otherwise.
  int wait_for_exit(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    while (Clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST(DepthwalkX, StartedFromThePanelItDrawsTheFinishedSearch) {
  xvfb::Server server(1280, 1024);
  if (!server.started()) GTEST_SKIP() << "no Xvfb: " << server.error();
  const std::string input = std::string(LUMEQ_BINARY_DIR) + "/depthwalk_xtest_graph.txt";
  std::ofstream(input) << kGraph;

  Program program(server.display(), input);
  ASSERT_TRUE(program.started());
  const auto panel = server.find_window("Lumeq for Windows", 5000);
  ASSERT_TRUE(panel.has_value());
  // The view opens on the first event, before the first frame holds for Start.
  const auto view = server.find_window("GraphView: Depth First Search", 5000);
  ASSERT_TRUE(view.has_value());

  // Start is the panel's first button: 6 x 1.75 character cells from (1, 1) cells in.
  ASSERT_TRUE(server.click_in(*panel, 30, 26));

  std::optional<platform::Surface> shot;
  std::optional<Area> area;
  bool done = false;
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (!done && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shot = server.screenshot(*view);
    if (shot) area = find_area(*shot);
    done = shot && area && finished(*shot, *area);
  }
  ASSERT_TRUE(shot.has_value());
  ASSERT_TRUE(area.has_value());
  EXPECT_TRUE(done) << "the search did not finish on screen";
  // The drawing area is the view window's width less its border, most of its height.
  EXPECT_GT(area->right - area->left, shot->width() * 9 / 10);
  EXPECT_GT(area->bottom - area->top, shot->height() * 3 / 4);
  // The edge 0-1 at its middle, a white background away from the graph.
  bool edge = false;
  for (int dy = -1; dy <= 1; ++dy) edge |= is_black(shot->pixel(area->px(0.5), area->py(0.4) + dy));
  EXPECT_TRUE(edge);
  EXPECT_TRUE(is_white(shot->pixel(area->px(0.1), area->py(0.9))));

  // Quit is the panel's last button, 58 cells in.
  ASSERT_TRUE(server.click_in(*panel, 58 * 8 + 24, 26));
  EXPECT_EQ(program.wait_for_exit(5000), 0);
}

}  // namespace
