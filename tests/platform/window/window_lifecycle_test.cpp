// Window creation, sizes, showing, closing and destruction on the headless host.
#include <gtest/gtest.h>

#include "tests/platform/window/window_test_fixture.h"

namespace window_test {
namespace {

namespace pw = platform;
namespace hl = platform::headless;
using Lifecycle = WindowTest;

// Both ways of showing a window must give the same four messages in the same order. The size comes
// before the first paint, so a procedure can lay out its content before it draws.
TEST_F(Lifecycle, CreateThenSizeThenPaintWhetherCreatedVisibleOrShownLater) {
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "created visible" : "shown later");
    // The first turn leaves messages of its destroyed window in the log, which would otherwise mix
    // with those of the second turn.
    recorded().clear();
    Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | (visible ? pw::STYLE_VISIBLE : 0u));
    ASSERT_NE(w, nullptr);
    if (!visible) {
      // An empty list of kinds lets all messages through. A window that is created hidden has
      // received its create message and nothing else; the size waits until it is shown.
      EXPECT_EQ(trace({{w, "w"}}, {}), (std::vector<std::string>{"w:CREATE"}));
      pw::show_window(w, pw::ShowCommand::Show);
    }
    hl::run_pending();
    EXPECT_EQ(trace({{w, "w"}}, {pw::MSG_CREATE, pw::MSG_SIZE, pw::MSG_PAINT, pw::MSG_ERASEBKGND}),
              (std::vector<std::string>{"w:CREATE", "w:SIZE", "w:PAINT", "w:ERASE"}));
    for (const Recorded& r : recorded()) {
      if (r.message == pw::MSG_SIZE) {
        // The message carries the client size. An outer 208 by 128 loses 4 on each side and a
        // caption of 20, which leaves 200 by 100.
        EXPECT_EQ(r.lparam, pw::make_param(200, 100));
      }
    }
    pw::destroy_window(w);
  }
}

TEST_F(Lifecycle, CreateInfoCarriesTheArguments) {
  int param = 7;
  pw::CreateInfo seen{};
  answer() = [&](Window*, unsigned m, MessageParam, MessageParam lp) -> std::optional<MessageParam> {
    // For the create message lparam is a pointer to the creation data. The struct is copied out
    // here because its fields are compared after the call has returned.
    if (m == pw::MSG_CREATE) seen = *reinterpret_cast<const pw::CreateInfo*>(lp);
    return std::nullopt;
  };
  Window* w = top("Title", pw::STYLE_OVERLAPPEDWINDOW, 208, 128, &param);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(seen.create_param, &param);
  EXPECT_STREQ(seen.title, "Title");
  EXPECT_STREQ(seen.class_name, "RecordingWindow");
  // Width and height are the outer size as passed in, with the frame not yet taken off.
  EXPECT_EQ(seen.width, 208);
  EXPECT_EQ(seen.height, 128);
  EXPECT_EQ(seen.parent, nullptr);
}

TEST_F(Lifecycle, RefusedCreationReturnsNullAndDestroys) {
  answer() = [](Window*, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    // A result of -1 from the create message refuses the window.
    if (m == pw::MSG_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(top(), nullptr);
  // The destroy message still follows a refused creation. The windows show as "?" because the
  // failed call returned null, leaving no pointer to give a label to.
  EXPECT_EQ(trace({}, {pw::MSG_CREATE, pw::MSG_DESTROY}), (std::vector<std::string>{"?:CREATE", "?:DESTROY"}));
  EXPECT_EQ(pw::create_window("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(pw::create_window("RecordingWindow", "", pw::STYLE_CHILD, 0, 0, 10, 10, nullptr, 0, nullptr), nullptr)
      << "a child needs a parent";
}

TEST_F(Lifecycle, OuterSizesBecomeClientSizes) {
  struct Case {
    unsigned style;
    int width, height, client_width, client_height;
  };
  // The frame is taken off both sides: 400 - 2 * 4 = 392 and 300 - 2 * 4 - 20 = 272 for the sizing
  // border, 528 - 2 * 3 = 522 and 86 - 2 * 3 - 20 = 60 for the fixed one. A width of 5 would give
  // -3 and is held at 0.
  const Case cases[] = {
      {pw::STYLE_OVERLAPPEDWINDOW, 400, 300, 392, 272},  // sizing border 4, caption 20
      {pw::STYLE_CAPTION | pw::STYLE_SYSMENU | pw::STYLE_MINIMIZEBOX, 528, 86, 522, 60},  // fixed border 3
      {0, 50, 40, 44, 34},  // no caption: the fixed border only
      {pw::STYLE_OVERLAPPEDWINDOW, 5, 5, 0, 0},  // smaller than the frame: empty, not negative
  };
  for (const Case& c : cases) {
    Window* w = top("t", c.style | pw::STYLE_VISIBLE, c.width, c.height);
    ASSERT_NE(w, nullptr);
    const pw::PixelRect r = pw::client_rect(w);
    EXPECT_EQ(r.width(), c.client_width) << c.width;
    EXPECT_EQ(r.height(), c.client_height) << c.height;
    EXPECT_EQ(hl::host_window_state(w).client_width, c.client_width);
    EXPECT_EQ(hl::host_window_state(w).x, 10) << "the host gets the outer position";
    // The outer rectangle keeps the requested width, even where the client area has shrunk to
    // nothing.
    const pw::PixelRect outer = pw::window_rect(w);
    EXPECT_EQ(outer.width(), c.width);
    pw::destroy_window(w);
  }
  Window* parent = top();
  // A bordered child loses one pixel on each side, 100 - 2 = 98, and a child without a border
  // loses nothing. The frames of top-level windows do not apply to children.
  EXPECT_EQ(pw::client_rect(child(parent, 0, 0, 100, 50, 1, pw::STYLE_BORDER)).width(), 98);
  EXPECT_EQ(pw::client_rect(child(parent, 0, 0, 100, 50, 2)).width(), 100);
}

TEST_F(Lifecycle, CloseRequestClosesAndDestroysChildrenFirst) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* a = child(w, 0, 0, 50, 50, 1);
  Window* a1 = child(a, 0, 0, 10, 10, 2);
  Window* b = child(w, 60, 0, 50, 50, 3);
  hl::run_pending();
  ASSERT_TRUE(hl::host_window_state(w).exists);
  recorded().clear();
  hl::request_close(w);
  hl::run_pending();
  // Destruction goes depth first: the grandchild before its parent, the siblings in the order they
  // were created, and the top-level window last. A parent handling its destroy message therefore
  // finds its children already gone.
  EXPECT_EQ(trace({{w, "w"}, {a, "a"}, {a1, "a1"}, {b, "b"}}, {pw::MSG_CLOSE, pw::MSG_DESTROY}),
            (std::vector<std::string>{"w:CLOSE", "a1:DESTROY", "a:DESTROY", "b:DESTROY", "w:DESTROY"}));
  for (Window* each : {w, a, a1, b}) EXPECT_FALSE(pw::is_window(each));
  EXPECT_FALSE(hl::host_window_state(w).exists);
}

TEST_F(Lifecycle, CloseHandledWithoutDefaultKeepsTheWindow) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  // Destruction on a close request is the default handling of the message. Returning 0 stops the
  // message before it gets there, so the window is merely hidden and can be shown again.
  answer() = [](Window* win, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    if (m != pw::MSG_CLOSE) return std::nullopt;
    pw::show_window(win, pw::ShowCommand::Hide);
    return 0;
  };
  hl::request_close(w);
  hl::run_pending();
  EXPECT_TRUE(pw::is_window(w));
  EXPECT_FALSE(pw::is_visible(w));
  EXPECT_FALSE(hl::host_window_state(w).visible);
}

TEST_F(Lifecycle, DestroyDuringDestroyAndCallsOnDeadWindowsAreHarmless) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 20, 20);
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    // The child's destroy message arrives while its parent is being destroyed. The nested call
    // must return without starting a second destruction, and the outer call below must still
    // report success.
    if (m == pw::MSG_DESTROY && win == c) pw::destroy_window(w);  // the parent is already going
    return std::nullopt;
  };
  EXPECT_TRUE(pw::destroy_window(w));
  EXPECT_FALSE(pw::destroy_window(w));
  EXPECT_FALSE(pw::is_window(c));
  // From here on the pointers refer to destroyed windows. Calls with a result give a neutral one
  // (0, false, empty text or null), and the calls without one have to return without a crash.
  EXPECT_EQ(pw::send_message(w, pw::MSG_USER, 0, 0), 0);
  EXPECT_FALSE(pw::post_message(w, pw::MSG_USER, 0, 0));
  EXPECT_FALSE(pw::show_window(w, pw::ShowCommand::Show));
  EXPECT_FALSE(pw::move_window(w, 0, 0, 10, 10, true));
  EXPECT_EQ(pw::window_text(w), "");
  EXPECT_EQ(pw::parent_window(c), nullptr);
  pw::set_window_text(w, "x");
  pw::invalidate_window(w, nullptr, true);
  pw::update_window(w);
  // Whatever get_dc yields for a dead window is handed straight back, so the pair has to cope with
  // it as well.
  pw::release_dc(w, pw::get_dc(w));
}

TEST_F(Lifecycle, HostResizeSendsSizeAndRepaints) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  hl::run_pending();
  recorded().clear();
  // The host speaks in client sizes. With a border of 4 on each side, a client width of 300 makes
  // the outer width 308.
  hl::resize(w, 300, 150);
  hl::run_pending();
  EXPECT_EQ(trace({{w, "w"}}, {pw::MSG_SIZE, pw::MSG_PAINT}), (std::vector<std::string>{"w:SIZE", "w:PAINT"}));
  EXPECT_EQ(recorded()[0].lparam, pw::make_param(300, 150));
  EXPECT_EQ(pw::client_rect(w).width(), 300);
  EXPECT_EQ(pw::window_rect(w).width(), 308);
  EXPECT_EQ(hl::pixels(w).width(), 300);
  // The last pixel of the new area lies outside the former 200 by 100, so it has the background
  // colour only if the grown part was really painted.
  EXPECT_EQ(hl::pixels(w).pixel(299, 149), kBackground) << "the new area was painted and presented";
}

TEST_F(Lifecycle, MoveWindowResizesAndRepaintsOnlyWhenAsked) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 20, 20);
  hl::run_pending();
  recorded().clear();
  // Without the repaint flag a changed size is still reported to the child, but neither window
  // paints.
  pw::move_window(c, 5, 5, 30, 20, false);
  hl::run_pending();
  EXPECT_EQ(trace({{w, "w"}, {c, "c"}}, {pw::MSG_SIZE, pw::MSG_PAINT}), (std::vector<std::string>{"c:SIZE"}));
  recorded().clear();
  // Only the position changes this time, so the flag alone causes the paints, and the parent
  // paints before the child that lies on top of it.
  pw::move_window(c, 6, 5, 30, 20, true);
  hl::run_pending();
  EXPECT_EQ(trace({{w, "w"}, {c, "c"}}, {pw::MSG_SIZE, pw::MSG_PAINT}),
            (std::vector<std::string>{"w:PAINT", "c:PAINT"}))
      << "the same size: no size message; the parent repaints where the child was";
  // A child's rectangle is given relative to its parent, hence the 6 just passed in and no offset
  // of the top-level window.
  EXPECT_EQ(pw::window_rect(c).left, 6);
  EXPECT_EQ(pw::client_rect(c).width(), 30);
}

TEST_F(Lifecycle, TextUserDataAndTree) {
  Window* w = top("first", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 20, 20, 42);
  Window* g = child(c, 0, 0, 5, 5, 43);
  pw::set_window_text(w, "second");
  EXPECT_EQ(pw::window_text(w), "second");
  EXPECT_EQ(hl::host_window_state(w).title, "second");
  EXPECT_EQ(pw::send_message(w, pw::MSG_GETTEXTLENGTH, 0, 0), 6);
  // The setter returns the value it replaces, and a new window starts with 0.
  EXPECT_EQ(pw::set_user_data(c, 99), 0);
  EXPECT_EQ(pw::set_user_data(c, 100), 99);
  EXPECT_EQ(pw::user_data(c), 100);
  EXPECT_EQ(pw::parent_window(g), c);
  EXPECT_EQ(pw::top_level_of(g), w);
  EXPECT_EQ(pw::control_id(c), 42);
  EXPECT_EQ(pw::find_window("RecordingWindow", "second"), w);
  // The search goes by the current title, so the one given at creation no longer finds the window.
  EXPECT_EQ(pw::find_window(nullptr, "first"), nullptr);
  EXPECT_TRUE(pw::window_style(c) & pw::STYLE_VISIBLE);
  pw::show_window(w, pw::ShowCommand::Hide);
  // Visibility as asked here includes the ancestors: the grandchild was not hidden itself, but its
  // top-level window was.
  EXPECT_FALSE(pw::is_visible(g)) << "hidden with its top-level window";
  // The result tells whether the window was shown before the call by its own flag, so it is true
  // although the hidden parent keeps the child off the screen.
  EXPECT_TRUE(pw::show_window(c, pw::ShowCommand::Show)) << "it was visible on its own";
}

}  // namespace
}  // namespace window_test
