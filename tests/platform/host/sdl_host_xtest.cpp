// The SDL host on a private Xvfb: windows appear where they were placed with the pixels drawn,
// clicks and typing reach the clicked window, a window manager's close request becomes the
// close message, resizes and remaps are repainted, every frame drawn at full speed gets a present
// of its own, and the process keeps its signals.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/raster/raster.h"
#include "platform/window/window.h"
#include "platform/window/window_host_internal.h"
#include "tests/support/xvfb.h"

// Last, so that Xlib's macros cannot reach our headers.
#include <X11/Xlib.h>

// The present counter: the host's calls to show a window's pixels come here first (the program's
// own definition takes the place of the library's) and go on to SDL's.
int sdl_presents = 0;

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  using Update = int (*)(SDL_Window*, const SDL_Rect*, int);
  static const auto sdls = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects"));
  ++sdl_presents;
  return sdls(window, rects, count);
}

namespace {

namespace pw = platform;

struct Recorded {
  pw::Window* window;
  unsigned message;
  pw::MessageParam wparam;
  pw::MessageParam lparam;
};
std::vector<Recorded> recorded;

// Each window paints its own ground colour with a frame and a corner mark in other colours, so
// that a shifted, cut or red/blue-swapped picture cannot pass for the right one.
pw::ColorValue ground_of(pw::Window* w) { return static_cast<pw::ColorValue>(pw::user_data(w)); }

pw::MessageParam painting_proc(pw::Window* w, unsigned m, pw::MessageParam wp, pw::MessageParam lp) {
  recorded.push_back({w, m, wp, lp});
  switch (m) {
    case pw::MSG_PAINT: {
      pw::DrawContext* dc = pw::begin_paint(w);
      const pw::PixelRect all = pw::client_rect(w);
      pw::fill_rect(*dc, all, pw::Brush{pw::BrushStyle::Solid, pw::rgb(250, 240, 10), {}});
      pw::fill_rect(*dc, {1, 1, all.right - 1, all.bottom - 1}, pw::Brush{pw::BrushStyle::Solid, ground_of(w), {}});
      pw::fill_rect(*dc, {3, 3, 9, 7}, pw::Brush{pw::BrushStyle::Solid, pw::rgb(0, 0, 255), {}});
      pw::end_paint(w, dc);
      return 0;
    }
    case pw::MSG_CLOSE:
      return 0;  // recorded; the test decides when windows go
    default:
      return pw::default_window_proc(w, m, wp, lp);
  }
}

xvfb::Server& server() {
  // Started once per process and stopped at exit, after the host has let go of the display.
  static xvfb::Server the_server(1024, 768);
  return the_server;
}

std::string tool(const char* name) { return std::string(LUMEQ_BINARY_DIR) + "/bin/" + name; }

// Runs the message loop until done() holds; false when it does not within the time limit.
bool pump_until(const std::function<bool()>& done, int timeout_ms = 3000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  pw::Message m;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    while (pw::peek_message(&m)) {
      pw::translate_message(m);
      pw::dispatch_message(m);
    }
  }
  return true;
}

bool saw(pw::Window* w, unsigned message) {
  for (const Recorded& r : recorded) {
    if (r.window == w && r.message == message) return true;
  }
  return false;
}

std::vector<Recorded> messages_of(pw::Window* w, unsigned message) {
  std::vector<Recorded> out;
  for (const Recorded& r : recorded) {
    if (r.window == w && r.message == message) out.push_back(r);
  }
  return out;
}

// The screen area at (x, y) of the back buffer's size, pixel for pixel against it.
::testing::AssertionResult screen_shows(const pw::Surface& screen, int x, int y, const pw::Surface& drawn) {
  for (int row = 0; row < drawn.height(); ++row) {
    for (int col = 0; col < drawn.width(); ++col) {
      const pw::ColorValue want = drawn.pixel(col, row), got = screen.pixel(x + col, y + row);
      if (want != got) {
        return ::testing::AssertionFailure() << "client pixel (" << col << ", " << row << ") is 0x" << std::hex
                                             << got << " on the screen, drawn 0x" << want;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class SdlHost : public ::testing::Test {
 protected:
  static constexpr unsigned kStyle = pw::STYLE_CAPTION | pw::STYLE_SYSMENU;  // 3-pixel frame, caption 20

  void SetUp() override {
    if (!xvfb::have_program("Xvfb") || !xvfb::have_program("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool (scripts/setup installs them)";
    }
    ASSERT_TRUE(server().started()) << server().error();
    server().use_in_this_process();
    pw::WindowClass c;
    c.name = "SdlHostTestWindow";
    c.procedure = painting_proc;
    pw::register_window_class(c);
    recorded.clear();
  }

  void TearDown() override {
    pw::reset_window_system();
    // Leftover events of destroyed windows must not reach the next test.
    pw::Message m;
    while (pw::peek_message(&m)) {
    }
    recorded.clear();
  }

  // A shown top-level window whose client area starts at (x, y) on the screen.
  pw::Window* open(const char* title, int x, int y, int client_w, int client_h, pw::ColorValue ground,
                   unsigned extra_style = 0) {
    const bool sizing = (extra_style & pw::STYLE_SIZEBORDER) != 0;
    const int border = sizing ? pw::FRAME_SIZING_BORDER : pw::FRAME_FIXED_BORDER;
    pw::Window* w = pw::create_window("SdlHostTestWindow", title, kStyle | extra_style, x, y,
                                      client_w + 2 * border, client_h + 2 * border + pw::FRAME_CAPTION,
                                      nullptr, 0, nullptr);
    if (w == nullptr) return nullptr;
    pw::set_user_data(w, static_cast<pw::MessageParam>(ground));
    pw::show_window(w, pw::ShowCommand::Show);
    return w;
  }

  // Keeps the message loop running until the screen at (x, y) shows the window's back buffer
  // (or the time is up): the result of the last comparison.
  static ::testing::AssertionResult screen_comes_to_show(int x, int y, pw::Window* w) {
    ::testing::AssertionResult last = ::testing::AssertionFailure() << "no screenshot";
    pump_until([&] {
      const auto screen = server().screenshot();
      last = screen ? screen_shows(*screen, x, y, *pw::back_buffer_of(w))
                    : ::testing::AssertionFailure() << "no screenshot";
      return static_cast<bool>(last);
    });
    return last;
  }

  static xvfb::XWindowId x_window(const char* title) {
    const auto id = server().find_window(title);
    return id.value_or(0);
  }
};

TEST_F(SdlHost, TwoWindowsShowTheirPixelsWhereTheyWerePlaced) {
  pw::Window* a = open("Left picture", 40, 30, 200, 120, pw::rgb(200, 30, 90));
  pw::Window* b = open("Right picture", 420, 90, 160, 200, pw::rgb(20, 160, 230));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_TRUE(pump_until([&] { return saw(a, pw::MSG_PAINT) && saw(b, pw::MSG_PAINT); }));
  EXPECT_TRUE(screen_comes_to_show(40, 30, a));
  EXPECT_TRUE(screen_comes_to_show(420, 90, b));
  const auto screen = server().screenshot();
  ASSERT_TRUE(screen.has_value());
  // Just outside: the root, not a stray row or column of the window.
  EXPECT_NE(screen->pixel(39, 30), pw::rgb(250, 240, 10));
  EXPECT_NE(screen->pixel(40 + 200, 30), pw::rgb(250, 240, 10));
}

TEST_F(SdlHost, LatinOneTitlesReachTheDisplayAsTheirCharacters) {
  pw::Window* w = open("Caf\xE9 \xBD", 100, 100, 80, 60, pw::rgb(90, 90, 90));
  ASSERT_NE(w, nullptr);
  const xvfb::XWindowId xw = server().find_window_matching("^Caf").value_or(0);
  ASSERT_NE(xw, 0u);
  auto title = [&] { return server().run({"xprop", "-id", std::to_string(xw), "-notype", "_NET_WM_NAME"}).out; };
  EXPECT_EQ(title(), "_NET_WM_NAME = \"Caf\xC3\xA9 \xC2\xBD\"\n");
  pw::set_window_text(w, "Na\xEFve");
  pump_until([&] { return title() == "_NET_WM_NAME = \"Na\xC3\xAFve\"\n"; });
  EXPECT_EQ(title(), "_NET_WM_NAME = \"Na\xC3\xAFve\"\n");
}

TEST_F(SdlHost, ClickAndTypingReachTheClickedWindow) {
  pw::Window* a = open("Typing left", 40, 30, 200, 120, pw::rgb(200, 30, 90));
  pw::Window* b = open("Typing right", 420, 90, 160, 200, pw::rgb(20, 160, 230));
  ASSERT_TRUE(pump_until([&] { return saw(a, pw::MSG_PAINT) && saw(b, pw::MSG_PAINT); }));
  const xvfb::XWindowId xa = x_window("Typing left");
  ASSERT_NE(xa, 0u);
  // b, shown last, has the focus; the click moves it to a.
  recorded.clear();
  ASSERT_TRUE(server().click(40 + 25, 30 + 17));
  ASSERT_TRUE(pump_until([&] { return saw(a, pw::MSG_LBUTTONUP); }));
  const auto downs = messages_of(a, pw::MSG_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(pw::low_word(downs[0].lparam), 25u);
  EXPECT_EQ(pw::high_word(downs[0].lparam), 17u);
  EXPECT_EQ(pw::focus_window(), a);
  EXPECT_EQ(server().focused_window(), xa);

  recorded.clear();
  ASSERT_TRUE(server().type("Hi 5!"));
  // A character the keyboard map lacks: xdotool maps a spare key for it only while it types.
  const pid_t typing = server().start_typing("\xC3\xA9");
  ASSERT_GT(typing, 0);
  const bool got_accent = pump_until([&] { return messages_of(a, pw::MSG_CHAR).size() >= 6; });
  EXPECT_EQ(xvfb::finish(typing), 0);
  ASSERT_TRUE(got_accent);
  ASSERT_TRUE(server().key("Return"));
  ASSERT_TRUE(server().key("BackSpace"));
  ASSERT_TRUE(pump_until([&] { return messages_of(a, pw::MSG_CHAR).size() >= 8; }));
  std::string typed;
  for (const Recorded& r : messages_of(a, pw::MSG_CHAR)) typed += static_cast<char>(r.wparam);
  EXPECT_EQ(typed, "Hi 5!\xE9\r\b");
  EXPECT_TRUE(messages_of(b, pw::MSG_CHAR).empty());
  // Key downs carry the key and the character together.
  const auto keys = messages_of(a, pw::MSG_KEYDOWN);
  auto has_key = [&](pw::MessageParam key, pw::MessageParam character) {
    for (const Recorded& r : keys) {
      if (r.wparam == key && r.lparam == character) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_key('H', 'H'));
  EXPECT_TRUE(has_key('I', 'i'));
  EXPECT_TRUE(has_key(pw::KEY_SPACE, ' '));
  EXPECT_TRUE(has_key('5', '5'));
  EXPECT_TRUE(has_key(pw::KEY_RETURN, 13));
  EXPECT_TRUE(has_key(pw::KEY_BACKSPACE, 8));
  // One key down per character: a key and the text it typed are not two presses.
  int presses = 0;
  for (const Recorded& r : keys) presses += r.wparam != pw::KEY_SHIFT ? 1 : 0;
  EXPECT_EQ(presses, 8);
}

TEST_F(SdlHost, SecondClickOfAPairCountsTwoAndAThirdStartsOver) {
  pw::Window* a = open("Clicks", 60, 60, 120, 80, pw::rgb(10, 100, 10));
  ASSERT_TRUE(pump_until([&] { return saw(a, pw::MSG_PAINT); }));
  ASSERT_TRUE(server().run({"xdotool", "mousemove", "100", "100", "click", "--repeat", "3", "--delay", "30", "3"})
                  .status == 0);
  // The right button: its click count is its own, untouched by the left clicks of other tests.
  // Read the host directly: the window system does not tell double clicks apart.
  std::vector<int> clicks;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  pw::HostEvent e;
  while (clicks.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    if (pw::host().next_event(e, 5) && e.type == pw::HostEventType::MouseDown) {
      EXPECT_EQ(e.button, 3);
      clicks.push_back(e.clicks);
    }
  }
  EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1}));
}

TEST_F(SdlHost, CloseRequestFromTheWindowManagerBecomesTheCloseMessage) {
  pw::Window* a = open("Closing left", 40, 30, 200, 120, pw::rgb(200, 30, 90));
  pw::Window* b = open("Closing right", 420, 90, 160, 200, pw::rgb(20, 160, 230));
  ASSERT_TRUE(pump_until([&] { return saw(a, pw::MSG_PAINT) && saw(b, pw::MSG_PAINT); }));
  const xvfb::XWindowId xb = x_window("Closing right");
  ASSERT_NE(xb, 0u);
  const xvfb::RunResult r = server().run({tool("x_request_close"), std::to_string(xb)});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(pump_until([&] { return saw(b, pw::MSG_CLOSE); }));
  EXPECT_FALSE(saw(a, pw::MSG_CLOSE));
  // The procedure kept the window: the request alone destroys nothing.
  EXPECT_TRUE(pw::is_window(b));
}

// SDL wakes its event wait with a client message sent over a second connection; when the window
// it names has just been destroyed, the X error that comes back must not end the program.
TEST_F(SdlHost, AMessageSentToAWindowAlreadyGoneLeavesTheProgramRunning) {
  pw::Window* w = open("Waking", 40, 30, 80, 60, pw::rgb(90, 90, 90));
  ASSERT_TRUE(pump_until([&] { return saw(w, pw::MSG_PAINT); }));
  Display* other = XOpenDisplay(server().display().c_str());
  ASSERT_NE(other, nullptr);
  const ::Window gone = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(other, gone);
  XEvent wakeup{};
  wakeup.xclient.type = ClientMessage;
  wakeup.xclient.window = gone;
  wakeup.xclient.format = 32;
  XSendEvent(other, gone, False, NoEventMask, &wakeup);
  XSync(other, False);  // the error comes back here; Xlib's default answer ends the process
  XCloseDisplay(other);
}

// The same error can wait unread on SDL's wakeup connection when the program quits: a click on
// Quit wakes the event wait, then the windows go. Quitting must still end with exit code 0. To
// make the order certain, another client holds the server while it asks the window to close
// (each request wakes the wait; the procedure keeps the window, and the wakeup is held back),
// then destroys the window before it lets go; the program exits right after, in a process of
// its own.
TEST_F(SdlHost, QuittingWithAWakeupForAWindowAlreadyGoneExitsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        pw::Window* w = open("Stale wakeup", 40, 30, 120, 80, pw::rgb(90, 90, 90));
        pump_until([&] { return saw(w, pw::MSG_PAINT); });
        const xvfb::XWindowId xw = x_window("Stale wakeup");
        Display* other = XOpenDisplay(server().display().c_str());
        if (xw == 0 || other == nullptr) std::exit(3);
        std::atomic<bool> moves_done{false};
        std::thread other_client([&] {
          XGrabServer(other);
          XSync(other, False);
          XEvent close_request{};
          close_request.xclient.type = ClientMessage;
          close_request.xclient.window = xw;
          close_request.xclient.message_type = XInternAtom(other, "WM_PROTOCOLS", False);
          close_request.xclient.format = 32;
          close_request.xclient.data.l[0] = static_cast<long>(XInternAtom(other, "WM_DELETE_WINDOW", False));
          for (int i = 0; i < 6; ++i) {
            XSendEvent(other, xw, False, NoEventMask, &close_request);
            XFlush(other);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
          }
          moves_done = true;
          // Long enough for the program to leave the wait it is in; it then draws nothing more.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          XDestroyWindow(other, xw);
          XUngrabServer(other);
          XSync(other, False);
        });
        pw::Message m;
        while (!moves_done) {
          while (pw::peek_message(&m)) pw::dispatch_message(m);
        }
        other_client.join();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(SdlHost, ResizedAndRemappedWindowsAreShownWhole) {
  pw::Window* w = open("Resizing", 50, 40, 150, 100, pw::rgb(120, 60, 200), pw::STYLE_SIZEBORDER);
  ASSERT_TRUE(pump_until([&] { return saw(w, pw::MSG_PAINT); }));
  const xvfb::XWindowId xw = x_window("Resizing");
  ASSERT_NE(xw, 0u);

  // A size from outside (a user dragging a frame): the window learns it and a new window
  // surface of that size gets the whole picture.
  recorded.clear();
  ASSERT_TRUE(server().resize(xw, 260, 180));
  ASSERT_TRUE(pump_until([&] {
    for (const Recorded& r : messages_of(w, pw::MSG_SIZE)) {
      if (r.lparam == pw::make_param(260, 180)) return true;
    }
    return false;
  }));
  ASSERT_TRUE(pump_until([&] { return saw(w, pw::MSG_PAINT); }));
  ASSERT_EQ(pw::back_buffer_of(w)->width(), 260);
  EXPECT_TRUE(screen_comes_to_show(50, 40, w));

  // Unmapped and mapped again behind the program's back: X keeps nothing, and the expose that
  // follows must bring the whole picture back without any repaint by the program.
  ASSERT_EQ(server().run({"xdotool", "windowunmap", "--sync", std::to_string(xw)}).status, 0);
  ASSERT_EQ(server().run({"xdotool", "windowmap", "--sync", std::to_string(xw)}).status, 0);
  recorded.clear();
  EXPECT_TRUE(screen_comes_to_show(50, 40, w));
  EXPECT_FALSE(saw(w, pw::MSG_PAINT));
}

TEST_F(SdlHost, EveryTopLevelWindowCarriesTheApplicationIcon) {
  pw::Window* w = open("Iconic", 70, 70, 60, 40, pw::rgb(1, 2, 3));
  ASSERT_TRUE(pump_until([&] { return saw(w, pw::MSG_PAINT); }));
  const xvfb::XWindowId xw = x_window("Iconic");
  ASSERT_NE(xw, 0u);
  const xvfb::RunResult r = server().run({"xprop", "-id", std::to_string(xw), "-notype", "32c", "_NET_WM_ICON"});
  ASSERT_EQ(r.status, 0) << r.err;
  // "_NET_WM_ICON = 32, 32, argb, argb, ..." as decimal cardinals.
  std::vector<unsigned long> values;
  const std::size_t eq = r.out.find('=');
  ASSERT_NE(eq, std::string::npos) << r.out;
  const char* p = r.out.c_str() + eq + 1;
  char* end = nullptr;
  for (unsigned long v = std::strtoul(p, &end, 0); end != p; v = std::strtoul(p, &end, 0)) {
    values.push_back(v);
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  const pw::Surface icon = pw::sdl::application_icon();
  ASSERT_EQ(values.size(), 2u + 32u * 32u);
  EXPECT_EQ(values[0], 32u);
  EXPECT_EQ(values[1], 32u);
  int wrong = 0;
  for (int i = 0; i < 32 * 32; ++i) {
    const pw::ColorValue c = icon.pixel(i % 32, i / 32);
    const unsigned long argb = 0xFF000000ul | (static_cast<unsigned long>(pw::red_of(c)) << 16) |
                               (static_cast<unsigned long>(pw::green_of(c)) << 8) | pw::blue_of(c);
    if (values[2 + i] != argb) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// A frame loop at full speed: draw, then handle messages until none is left, as the framework's
// frames do. The peek that finds nothing waits for the refresh and presents what was drawn; one
// that came back before it (a wait that ended short of the tick by the host's clock) would send
// the next frame in the same present.
TEST_F(SdlHost, EveryFrameDrawnAtFullSpeedGetsAPresentOfItsOwn) {
  pw::Window* w = open("frames", 40, 40, 200, 100, pw::rgb(30, 120, 60));
  ASSERT_NE(w, nullptr);
  pw::Message m;
  auto frame = [&] {
    pw::invalidate_window(w, nullptr, false);
    while (pw::peek_message(&m)) {
      pw::translate_message(m);
      pw::dispatch_message(m);
    }
  };
  for (int i = 0; i < 10; ++i) frame();  // shown, mapped and exposed
  // Four seconds: SDL's millisecond clock misleads a wait once a second.
  constexpr int kFrames = 240;
  sdl_presents = 0;
  for (int i = 0; i < kFrames; ++i) frame();
  EXPECT_EQ(sdl_presents, kFrames);
}

TEST_F(SdlHost, CtrlCInTheTerminalStillEndsTheProgram) {
  pw::host();  // SDL is up
  for (const int sig : {SIGINT, SIGTERM}) {
    struct sigaction now {};
    ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << sig;
  }
}

// Without a display the program says which display it could not open and ends: it never
// carries on invisibly on a driver that shows nothing. Each case runs in a fresh process.
struct NoDisplayCase {
  const char* display;  // null: unset
  const char* driver;   // SDL_VIDEODRIVER; null: unset
  const char* says;
};

class SdlHostWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(SdlHostWithoutDisplay, ExitsWithAMessageNamingTheDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const NoDisplayCase& c = GetParam();
  unsetenv("WAYLAND_DISPLAY");
  if (c.display != nullptr) {
    setenv("DISPLAY", c.display, 1);
  } else {
    unsetenv("DISPLAY");
  }
  if (c.driver != nullptr) {
    setenv("SDL_VIDEODRIVER", c.driver, 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  // One line and nothing else: none of SDL's complaints about the drivers it did not use.
  EXPECT_EXIT(pw::host(), ::testing::ExitedWithCode(1),
              ::testing::Eq(std::string(program_invocation_short_name) + ": " + c.says + "\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdlHostWithoutDisplay,
    ::testing::Values(NoDisplayCase{":987", nullptr, "cannot open the display \":987\" named by the DISPLAY variable"},
                      NoDisplayCase{nullptr, nullptr, "no display to show the windows on: the DISPLAY variable is not set"},
                      NoDisplayCase{":987", "dummy",
                                    "the video driver \"dummy\" named by the SDL_VIDEODRIVER variable shows no windows"},
                      NoDisplayCase{":987", "nonesuch",
                                    "cannot start the video driver \"nonesuch\" named by the SDL_VIDEODRIVER variable: "
                                    "nonesuch not available"}));

}  // namespace
