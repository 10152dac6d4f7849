// The message queue: send versus post, translation of key presses, quit, the idle hook, and a
// subclassed class forwarding to the original procedure.
#include <gtest/gtest.h>

#include "tests/platform/window/window_test_fixture.h"

namespace window_test {
namespace {

namespace pw = platform;
namespace hl = platform::headless;
using Messages = WindowTest;

// Private numbers above MSG_USER keep these apart from the system's own messages, which the
// handlers below pass on.
constexpr unsigned kA = pw::MSG_USER + 1, kB = pw::MSG_USER + 2, kC = pw::MSG_USER + 3;

TEST_F(Messages, SendRunsAtOnceWhilePostWaitsItsTurn) {
  Window* w = top();
  std::vector<unsigned> order;
  answer() = [&](Window* win, unsigned m, MessageParam, MessageParam) -> std::optional<MessageParam> {
    // Creation and other system messages go on to the ordinary handling, so the order list holds
    // the private ones alone.
    if (m < pw::MSG_USER) return std::nullopt;
    order.push_back(m);
    if (m == kA) {
      pw::post_message(win, kB, 0, 0);
      pw::send_message(win, kC, 0, 0);
    }
    return 0;
  };
  pw::post_message(w, kA, 0, 0);
  pw::post_message(w, kC, 0, 0);
  hl::run_pending();
  // The queue holds kA and kC when the loop starts. Handling kA puts kB behind the waiting kC and
  // runs another kC at once by sending it, which gives kA, the sent kC, the posted kC and then kB.
  EXPECT_EQ(order, (std::vector<unsigned>{kA, kC, kC, kB}));
}

TEST_F(Messages, SendReturnsTheProcedureResultWithBothParameters) {
  Window* w = top();
  answer() = [](Window*, unsigned m, MessageParam wp, MessageParam lp) -> std::optional<MessageParam> {
    // Packing both parameters into the result shows in one value that each arrived in its place,
    // and the result of the procedure comes back through send_message unchanged.
    if (m == kA) return pw::make_param(static_cast<unsigned>(wp), static_cast<unsigned>(lp));
    return std::nullopt;
  };
  const MessageParam r = pw::send_message(w, kA, 0x1234, 0xBEEF);
  EXPECT_EQ(pw::low_word(r), 0x1234u);
  EXPECT_EQ(pw::high_word(r), 0xBEEFu);
}

TEST_F(Messages, TranslateTurnsKeysIntoCharactersRightAfterTheirPress) {
  struct Case {
    const char* name;
    // The input is stored as a function so that it runs inside the loop, after the log has been
    // cleared for its case.
    std::function<void()> input;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"letters", [] { hl::type_text("ab"); },
       {"KEYDOWN", "CHAR a", "KEYUP", "KEYDOWN", "CHAR b", "KEYUP"}},
      {"enter", [] { hl::press_key(pw::KEY_RETURN); }, {"KEYDOWN", "CHAR 13", "KEYUP"}},
      {"backspace", [] { hl::press_key(pw::KEY_BACKSPACE); }, {"KEYDOWN", "CHAR 8", "KEYUP"}},
      {"newline typed", [] { hl::type_text("\n"); }, {"KEYDOWN", "CHAR 13", "KEYUP"}},
      {"arrow: no character", [] { hl::press_key(pw::KEY_LEFT); }, {"KEYDOWN", "KEYUP"}},
  };
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  hl::run_pending();
  // Keys go to the focused window, so without this the cases would fail for a reason that has
  // nothing to do with translation.
  ASSERT_EQ(pw::focus_window(), w);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    c.input();
    hl::run_pending();
    std::vector<std::string> got;
    for (const Recorded& r : recorded()) {
      if (r.message == pw::MSG_CHAR) {
        EXPECT_EQ(r.lparam, 1) << "repeat count";
        // Codes from 32 up are printed as the character itself and control codes as a number, so
        // the letter gives "CHAR a" and the return key "CHAR 13".
        got.push_back(r.wparam >= 32 ? "CHAR " + std::string(1, static_cast<char>(r.wparam))
                                     : "CHAR " + std::to_string(r.wparam));
      } else if (r.message == pw::MSG_KEYDOWN || r.message == pw::MSG_KEYUP) {
        EXPECT_EQ(r.window, w);
        got.push_back(message_name(r.message));
      }
    }
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(Messages, QuitComesAfterQueuedMessages) {
  Window* w = top();
  pw::post_message(w, kA, 0, 0);
  pw::post_quit_message(3);
  pw::Message m;
  // A peek takes the message out of the queue, which is why the next one returns the quit message.
  ASSERT_TRUE(pw::peek_message(&m));
  EXPECT_EQ(m.id, kA);
  ASSERT_TRUE(pw::peek_message(&m));
  EXPECT_EQ(m.id, pw::MSG_QUIT);
  // The exit code given to post_quit_message travels in wparam.
  EXPECT_EQ(m.wparam, 3);
  EXPECT_FALSE(pw::peek_message(&m)) << "quit is delivered once";
}

TEST_F(Messages, MessagesForDestroyedWindowsAreDropped) {
  Window* w = top();
  pw::post_message(w, kA, 0, 0);
  // The message is still waiting when its window goes. The peek below must find nothing, or a loop
  // would dispatch it to a dead window.
  pw::destroy_window(w);
  pw::Message m;
  EXPECT_FALSE(pw::peek_message(&m));
}

TEST_F(Messages, IdleHookRunsOnlyWhenNothingIsPendingAndMayInject) {
  Window* w = top("t", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE);
  // The messages from showing the window have to be drained first, so that kA is the first one the
  // peek finds.
  hl::run_pending();
  int calls = 0;
  hl::set_idle_hook([&] {
    ++calls;
    // Input is injected in the first call only. A hook that did so on each call would keep the
    // queue filled, and the final peek could not come back empty.
    if (calls == 1) hl::click(w, 5, 5);
  });
  pw::post_message(w, kA, 0, 0);
  pw::Message m;
  ASSERT_TRUE(pw::peek_message(&m));
  EXPECT_EQ(m.id, kA);
  EXPECT_EQ(calls, 0) << "a message was pending";
  // The queue is empty now, so this peek runs the hook, and the click it injects is returned at
  // once. The release was queued by the same click, so fetching it does not run the hook again.
  ASSERT_TRUE(pw::peek_message(&m));
  EXPECT_EQ(m.id, pw::MSG_LBUTTONDOWN) << "what the hook injected comes out of the same peek";
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(pw::peek_message(&m));
  EXPECT_EQ(m.id, pw::MSG_LBUTTONUP);
  // The clock is read just before the one peek that finds nothing even after the hook has run, so
  // the difference is the wait of a single idle peek.
  const std::uint64_t before = hl::clock_ms();
  EXPECT_FALSE(pw::peek_message(&m));
  EXPECT_EQ(calls, 2);
  EXPECT_GT(hl::clock_ms(), before) << "an idle peek waits (virtually)";
  // One refresh at 60 Hz is 16.7 ms; on a clock of whole milliseconds the waits of successive
  // refreshes take 16 or 17 of them.
  EXPECT_LE(hl::clock_ms() - before, 17u) << "but no longer than one display refresh";
}

TEST_F(Messages, IdleHookIsNotReenteredByANestedLoop) {
  int depth = 0, max_depth = 0, calls = 0;
  hl::set_idle_hook([&] {
    ++calls;
    ++depth;
    max_depth = std::max(max_depth, depth);
    pw::Message m;
    // No window exists and the queue is empty, so this inner peek is idle too and would call the
    // hook again without a guard. Then calls and max_depth would go above 1.
    pw::peek_message(&m);  // a hook that itself polls must not recurse
    --depth;
  });
  pw::Message m;
  EXPECT_FALSE(pw::peek_message(&m));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(max_depth, 1);
}

// The procedure is a plain function that cannot capture anything, so the pointer to the original
// and the counter live at namespace scope.
MessageParam (*original_proc)(Window*, unsigned, MessageParam, MessageParam) = nullptr;
int subclass_chars = 0;

MessageParam upper_casing_proc(Window* w, unsigned m, MessageParam wp, MessageParam lp) {
  if (m == pw::MSG_CHAR) {
    ++subclass_chars;
    // The change is made to the parameter before it is forwarded, so the original sees the new
    // letter: 'q' is 113, less 32 gives 81, which is 'Q'.
    if (wp >= 'a' && wp <= 'z') wp -= 'a' - 'A';
  }
  if (m == pw::MSG_KEYDOWN) return 0;  // swallowed, never reaches the original
  return pw::call_window_proc(original_proc, w, m, wp, lp);
}

TEST_F(Messages, CopiedClassForwardsToTheOriginalProcedure) {
  pw::WindowClass copy;
  ASSERT_TRUE(pw::get_window_class("RecordingWindow", &copy));
  // This has to be set before a window of the new class is created, because the create message
  // already passes through the forwarding procedure.
  original_proc = copy.procedure;
  copy.name = "UpperCasing";
  copy.procedure = upper_casing_proc;
  pw::register_window_class(copy);  // already there after the first run in this process
  EXPECT_FALSE(pw::register_window_class(copy)) << "names are unique";

  pw::WindowClass seen;
  ASSERT_TRUE(pw::get_window_class("UpperCasing", &seen));
  EXPECT_EQ(seen.procedure, upper_casing_proc);
  EXPECT_EQ(seen.background.color, kBackground) << "the rest of the class is copied";

  subclass_chars = 0;
  Window* w = pw::create_window("UpperCasing", "", pw::STYLE_OVERLAPPEDWINDOW | pw::STYLE_VISIBLE, 0, 0,
                                100, 100, nullptr, 0, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(pw::window_procedure(w), upper_casing_proc);
  // Using at() makes an empty log fail with an exception instead of reading past the end.
  EXPECT_EQ(recorded().at(0).message, pw::MSG_CREATE) << "creation reached the original";
  hl::run_pending();
  recorded().clear();
  hl::type_text("q");
  hl::run_pending();
  EXPECT_EQ(subclass_chars, 1);
  // The press is missing because the subclass swallowed it, yet its character still arrives:
  // translation does not depend on what the procedure does with the press.
  EXPECT_EQ(trace({{w, "w"}}, {pw::MSG_KEYDOWN, pw::MSG_CHAR, pw::MSG_KEYUP}),
            (std::vector<std::string>{"w:CHAR", "w:KEYUP"}));
  for (const Recorded& r : recorded()) {
    if (r.message == pw::MSG_CHAR) {
      EXPECT_EQ(r.wparam, 'Q');
    }
  }
}

TEST_F(Messages, BuiltInClassesExist) {
  // These names must be known without any registration by the test, and a class found must also
  // come with a procedure that a subclass could forward to.
  for (const char* name : {"button", "static", "scrollbar", "edit"}) {
    pw::WindowClass c;
    EXPECT_TRUE(pw::get_window_class(name, &c)) << name;
    EXPECT_NE(c.procedure, nullptr) << name;
  }
}

}  // namespace
}  // namespace window_test
