// Focus and activation, keyboard routing, mouse hit testing and capture.
#include <gtest/gtest.h>

#include "tests/platform/window/window_test_fixture.h"

namespace window_test {
namespace {

namespace pw = platform;
namespace hl = platform::headless;
using Input = WindowTest;

// A change of focus sends the loser its kill message before the winner gets its set message, and
// wparam in each names the window at the other end. Reading recorded()[0] and [1] relies on the
// log being cleared just before the change.
TEST_F(Input, SetFocusSendsKillThenSetWithTheOtherWindow) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* a = child(w, 0, 0, 10, 10, 1);
  Window* b = child(w, 20, 0, 10, 10, 2);
  pw::set_focus(a);
  recorded().clear();
  // The return value is the window that held the focus until now.
  EXPECT_EQ(pw::set_focus(b), a);
  ASSERT_EQ(trace({{a, "a"}, {b, "b"}}, {pw::MSG_KILLFOCUS, pw::MSG_SETFOCUS}),
            (std::vector<std::string>{"a:KILLFOCUS", "b:SETFOCUS"}));
  EXPECT_EQ(recorded()[0].wparam, reinterpret_cast<MessageParam>(b));
  EXPECT_EQ(recorded()[1].wparam, reinterpret_cast<MessageParam>(a));
  EXPECT_EQ(pw::focus_window(), b);
  recorded().clear();
  pw::set_focus(b);
  EXPECT_TRUE(recorded().empty()) << "focusing the focused window sends nothing";
}

TEST_F(Input, ClickingAnotherTopLevelActivatesItAndItsProcedurePlacesTheFocus) {
  Window* first = top("first", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* second = top("second", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* inner = child(second, 50, 50, 20, 20);
  // An answer with a value ends the message there with that result, while nullopt leaves it to the
  // ordinary handling. Here the set-focus message of the outer window starts a second focus change
  // before the first has returned, and the nested one must stand.
  answer() = [&](Window* w, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    if (w == second && m == pw::MSG_SETFOCUS) {
      pw::set_focus(inner);  // as the panel passes the focus to a button
      return 0;
    }
    return std::nullopt;
  };
  // The window created last would otherwise hold the keyboard, so the focus is first moved to the
  // older one. Without this the click below would activate nothing.
  pw::set_focus(first);
  hl::run_pending();
  ASSERT_TRUE(hl::has_keyboard(first));
  hl::click(second, 5, 5);
  hl::run_pending();
  EXPECT_EQ(pw::focus_window(), inner);
  EXPECT_TRUE(hl::has_keyboard(second));
  recorded().clear();
  // The inner window belongs to the top-level window that is already active. No set-focus message
  // may appear, so the expected trace is empty and needs no window labels.
  hl::click(inner, 1, 1);
  hl::run_pending();
  EXPECT_EQ(trace({}, {pw::MSG_SETFOCUS}), std::vector<std::string>{})
      << "a click inside the active window does not activate it again";
}

TEST_F(Input, FocusingAWindowOfAnotherTopLevelGivesThatOneTheKeyboard) {
  Window* first = top("first", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* second = top("second", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* edit = child(first, 0, 0, 50, 50);
  hl::run_pending();
  // Nobody set the focus yet: the later of the two visible top-level windows has the keyboard by
  // itself.
  ASSERT_TRUE(hl::has_keyboard(second));
  // The keyboard belongs to a top-level window, the focus to a single window inside it. Focusing
  // the child must therefore also move the keyboard to its top-level parent, or typed keys would
  // still go to the other one.
  pw::set_focus(edit);
  EXPECT_TRUE(hl::has_keyboard(first));
  recorded().clear();
  hl::type_text("x");
  hl::run_pending();
  EXPECT_EQ(trace({{edit, "edit"}}, {pw::MSG_KEYDOWN, pw::MSG_CHAR, pw::MSG_KEYUP}),
            (std::vector<std::string>{"edit:KEYDOWN", "edit:CHAR", "edit:KEYUP"}));
}

TEST_F(Input, TheHostsFocusEventsActivateWithoutAskingForTheKeyboardAgain) {
  // Asking the host for the keyboard in answer to its own focus event raises a further event;
  // with a stale one of the other window in flight the two would trade the keyboard for ever.
  Window* first = top("first", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* second = top("second", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  pw::set_focus(first);
  hl::run_pending();
  // The count is read after the queue has been drained, so requests caused by the set_focus call
  // above are already in the baseline.
  const int takes = hl::keyboard_takes();
  // The three events are raised before any is handled, and the last one decides who ends up
  // focused. A request for the keyboard during any of these activations would raise the count
  // above the baseline.
  hl::focus_gained(second);
  hl::focus_gained(first);
  hl::focus_gained(second);
  hl::run_pending();
  EXPECT_EQ(pw::focus_window(), second);
  EXPECT_EQ(hl::keyboard_takes(), takes);
}

TEST_F(Input, KillFocusHandlerCanKeepTheFocus) {
  // The console during a read: losing the focus sends it straight back.
  Window* console = top("console", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* edit = child(console, 0, 0, 50, 50);
  Window* other = top("other", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  // Both steps run nested inside the focus change that the click starts. The edit gives the focus
  // to the console from its kill message, and the console hands it on to the edit from its set
  // message.
  answer() = [&](Window* w, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    if (w == edit && m == pw::MSG_KILLFOCUS) {
      pw::set_focus(console);
      return 0;
    }
    if (w == console && m == pw::MSG_SETFOCUS) {
      pw::set_focus(edit);
      return 0;
    }
    return std::nullopt;
  };
  pw::set_focus(console);
  // Focusing the console already ends at the edit, because the handler passes it on. The click
  // below thus starts from the state it has to restore.
  ASSERT_EQ(pw::focus_window(), edit);
  hl::run_pending();
  recorded().clear();
  hl::click(other, 5, 5);
  hl::run_pending();
  EXPECT_EQ(pw::focus_window(), edit);
  EXPECT_TRUE(hl::has_keyboard(console));
  // The order shows the nesting: the edit loses the focus, the console gets it, loses it again to
  // the edit, and the edit gets it back. The outer change must then notice that the focus moved
  // meanwhile and send the clicked window no set-focus message.
  EXPECT_EQ(trace({{other, "other"}, {console, "console"}, {edit, "edit"}},
                  {pw::MSG_SETFOCUS, pw::MSG_KILLFOCUS, pw::MSG_LBUTTONDOWN, pw::MSG_LBUTTONUP}),
            (std::vector<std::string>{"edit:KILLFOCUS", "console:SETFOCUS",
                                      "console:KILLFOCUS", "edit:SETFOCUS", "other:LDOWN", "other:LUP"}))
      << "the window that never got the focus is not told it lost it; the click still arrives";
}

TEST_F(Input, LosingTheFocusedWindow) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* c = child(w, 0, 0, 10, 10);
  pw::set_focus(c);
  // Hiding the focused child leaves the focus with nobody; it does not fall back to the parent,
  // which is still visible.
  pw::show_window(c, pw::ShowCommand::Hide);
  EXPECT_EQ(pw::focus_window(), nullptr) << "a hidden window cannot keep the keyboard";
  pw::set_focus(w);
  // The second way to lose the focus is destruction of the window that holds it. The focus must
  // become null, or the key typed next would be sent to a dead window.
  pw::destroy_window(w);
  EXPECT_EQ(pw::focus_window(), nullptr);
  hl::type_text("x");
  hl::run_pending();  // keys with nobody to go to are dropped
}

TEST_F(Input, MouseGoesToTheDeepestVisibleWindowInItsClientCoordinates) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* panel = child(w, 10, 10, 100, 60, 1, pw::STYLE_BORDER);  // client origin (11, 11)
  Window* button = child(panel, 20, 5, 30, 20, 2);                  // at (31, 16) in w
  // In the client coordinates of the top-level window this one covers x 71 to 100 and y 16 to 35,
  // since the panel's client area starts at (11, 11). The disabled one covers the same x range and
  // y 41 to 60.
  Window* hidden = child(panel, 60, 5, 30, 20, 3);
  Window* disabled = child(panel, 60, 30, 30, 20, 4, pw::STYLE_DISABLED);
  pw::show_window(hidden, pw::ShowCommand::Hide);
  hl::run_pending();
  struct Case {
    int x, y;  // in w's client coordinates
    Window* target;
    int tx, ty;
  };
  // The second and third rows test the button's right edge. Its left is 31 and its width 30, so x
  // = 60 is its last column (local 29), while x = 61 belongs to the panel at 61 - 11 = 50.
  const Case cases[] = {
      {32, 17, button, 1, 1},
      {31 + 29, 16 + 19, button, 29, 19},
      {31 + 30, 16, panel, 50, 5},   // just right of the button
      {75, 20, panel, 64, 9},        // over the hidden child
      {5, 5, w, 5, 5},
      {75, 45, nullptr, 0, 0},       // over the disabled child: nobody
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    recorded().clear();
    hl::click(w, c.x, c.y);
    hl::run_pending();
    std::vector<Recorded> downs;
    for (const Recorded& r : recorded()) {
      // A click also records a release and possibly focus messages, so the presses are picked out
      // before they are counted.
      if (r.message == pw::MSG_LBUTTONDOWN) downs.push_back(r);
    }
    // A disabled window swallows the press: it gets none itself, and none falls through to the
    // panel beneath it, unlike a hidden window.
    if (c.target == nullptr) {
      EXPECT_TRUE(downs.empty());
      continue;
    }
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].window, c.target);
    // The position travels in lparam, x in the low word and y in the high word, relative to the
    // window that receives it.
    EXPECT_EQ(pw::low_word(downs[0].lparam), static_cast<unsigned>(c.tx));
    EXPECT_EQ(pw::high_word(downs[0].lparam), static_cast<unsigned>(c.ty));
    EXPECT_EQ(downs[0].wparam, static_cast<MessageParam>(pw::MOUSE_LEFT));
  }
  (void)disabled;
}

TEST_F(Input, APressCapturesTheMouseUntilTheRelease) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  Window* button = child(w, 20, 20, 30, 20);
  hl::run_pending();
  recorded().clear();
  // The button takes the capture here. Moves given in the parent's coordinates must from now on
  // arrive in the button's: (100, 80) less its origin (20, 20) gives 80,60, and (1, 1) gives
  // -19,-19.
  hl::press(button, 5, 5);
  hl::move(w, 100, 80);          // dragged out
  hl::move(button, 2, 3);        // and back in
  hl::move(w, 1, 1);             // out again
  hl::release(w, 1, 1);
  hl::move(w, 2, 2);             // after the release the mouse is free again
  hl::run_pending();
  std::vector<std::string> got;
  for (const Recorded& r : recorded()) {
    if (r.message != pw::MSG_LBUTTONDOWN && r.message != pw::MSG_LBUTTONUP && r.message != pw::MSG_MOUSEMOVE) {
      continue;
    }
    // A captured window can see negative positions. The word comes out unsigned, so -19 reads as
    // 65517 until the cast to 16 bits restores the sign.
    const auto x = static_cast<std::int16_t>(pw::low_word(r.lparam));
    const auto y = static_cast<std::int16_t>(pw::high_word(r.lparam));
    got.push_back(std::string(r.window == button ? "button:" : "w:") + message_name(r.message) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }
  // The release outside still goes to the button and ends the capture, so the last move reaches
  // the parent in its own coordinates.
  EXPECT_EQ(got, (std::vector<std::string>{"button:LDOWN 5,5", "button:MOUSEMOVE 80,60", "button:MOUSEMOVE 2,3",
                                           "button:MOUSEMOVE -19,-19", "button:LUP -19,-19", "w:MOUSEMOVE 2,2"}));
}

TEST_F(Input, WheelCarriesNotchesOf120) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  hl::run_pending();
  recorded().clear();
  // Two notches towards the negative side arrive as one message, not two, with -2 * 120 = -240 in
  // the high word of wparam.
  hl::wheel(w, 3, 4, -2);
  hl::run_pending();
  // The count is asserted first because the loop below would pass without checking anything if no
  // wheel message had come.
  ASSERT_EQ(trace({}, {pw::MSG_MOUSEWHEEL}).size(), 1u);
  for (const Recorded& r : recorded()) {
    if (r.message == pw::MSG_MOUSEWHEEL) {
      EXPECT_EQ(static_cast<std::int16_t>(pw::high_word(r.wparam)), -240);
      EXPECT_EQ(r.lparam, pw::make_param(3, 4));
    }
  }
}

TEST_F(Input, ThePointerTakesTheShapeOfTheWindowUnderIt) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  // This is the built-in edit class, not a recording child, because the shape under test comes
  // from the window's class.
  Window* edit = pw::create_window("edit", "", pw::STYLE_CHILD | pw::STYLE_VISIBLE, 10, 10, 80, 40, w, 1, nullptr);
  pw::WindowClass hiding;
  hiding.name = "HidesThePointer";
  hiding.procedure = recording_proc;
  hiding.cursor = pw::CursorShape::None;
  // The result is left unchecked: registering a name a second time returns false, which happens
  // when the test is repeated in one process.
  pw::register_window_class(hiding);
  Window* blank = pw::create_window("HidesThePointer", "", pw::STYLE_CHILD | pw::STYLE_VISIBLE, 100, 10, 40, 40, w,
                                    2, nullptr);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(blank, nullptr);
  hl::run_pending();
  using P = pw::PointerShape;
  EXPECT_EQ(hl::pointer_shape(), P::Arrow);
  hl::move(edit, 5, 5);
  hl::run_pending();
  EXPECT_EQ(hl::pointer_shape(), P::IBeam);
  hl::move(blank, 5, 5);
  hl::run_pending();
  EXPECT_EQ(hl::pointer_shape(), P::Hidden);
  // Going back to the parent must bring the arrow back, so a hidden pointer does not stay hidden
  // after it leaves the window that hides it.
  hl::move(w, 2, 2);
  hl::run_pending();
  EXPECT_EQ(hl::pointer_shape(), P::Arrow);
  // A reset of the window system leaves the ordinary pointer behind.
  hl::move(edit, 5, 5);
  hl::run_pending();
  // The pointer rests over the edit with its beam shape at this moment, so an arrow afterwards can
  // only come from the reset.
  hl::reset();
  EXPECT_EQ(hl::pointer_shape(), P::Arrow);
}

}  // namespace
}  // namespace window_test
