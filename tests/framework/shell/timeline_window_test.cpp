// The timeline window on the headless host: a click or a drag on the bar shows the frame at that
// place exactly as the view showed it, the markers stand at the frames of the events in their
// names' colours with a legend, hovering names the event, T shows and hides it, and a live frame
// repaints only a little of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/action.h"
#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/events/algo_animator.h"
#include "framework/graphics/view_window.h"
#include "framework/objects/rectangle.h"
#include "framework/shell/control_panel.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/print.h"
#include "framework/shell/review_steps.h"
#include "framework/shell/run_control.h"
#include "framework/shell/shortcut_keys.h"
#include "framework/shell/timeline_marks.h"
#include "framework/shell/timeline_window.h"
#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/support/fresh_framework.h"
#include "tests/support/picture_difference.h"

namespace {

namespace headless = platform::headless;

// A driver's animator: MOVE n k moves the box for n frames (k a label only), PAINT colour
// recolours it in one frame, WAIT draws nothing.
class Mover : public AlgoAnimator {
 public:
  int HandleAlgoEvt() override {
    if (std::string(eventName) == "MOVE") {
      std::vector<double> dx(intParams[0], 0.03), dy(intParams[0], 0.01);
      Action move("MOVE", intParams[0], dx.data(), dy.data());
      box->Program(view->time, &move);
      Run(intParams[0]);
    } else if (std::string(eventName) == "PAINT") {
      Action color("COLOR", stringParams[0]);
      box->Program(view->time, &color);
      Run(1);
    }
    return 1;
  }
  // Frames one by one, keeping what the view's window showed after each.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      view->time = view->Animate(view->time, 1);
      shots.push_back(Shown());
    }
  }
  platform::Surface Shown() const {
    headless::run_pending();
    return headless::pixels(view->window->drawingArea.window());
  }
  View* view = nullptr;
  Rectangle* box = nullptr;
  std::vector<platform::Surface> shots;  // shots[k]: the window after k frames
};

class TimelineTest : public FreshFrameworkTest {
 protected:
  void SetUp() override {
    FreshFrameworkTest::SetUp();
    run_control().paused = 0;
    clear_timeline_marks();
    start_timeline_marks();
    view = std::make_unique<View>();
    view->Open("timeline test", COORDS_FIXED, 300, 200);
    headless::run_pending();
    mover.view = view.get();
    mover.box = new Rectangle(view.get(), 1, 0.1, 0.1, 0.1, 0.1, "blue", 1.0);
    mover.box->Originate(0);
    mover.shots.push_back(mover.Shown());  // frame 0: the first picture, empty
    mover.Run(1);                          // frame 1: the box appears
    mover.AlgoEvtRegister("MOVE", "dd");
    mover.AlgoEvtRegister("PAINT", "s");
    mover.AlgoEvtRegister("WAIT", nullptr);
  }
  void TearDown() override {
    view.reset();
    clear_timeline_marks();
    FreshFrameworkTest::TearDown();
  }
  // The events of the run: MOVE at frame 1 (frames 2-6), PAINT at 6 (7), MOVE at 7 (8-11),
  // and the endless WAIT at 11.
  void Drive() {
    mover.SendAlgoEvt("MOVE", 5, 1);
    mover.SendAlgoEvt("PAINT", "red");
    mover.SendAlgoEvt("MOVE", 4, 2);
    for (int i = 0; i < 3; ++i) mover.SendAlgoEvt("WAIT");
    headless::run_pending();
  }
  platform::Window* Open() {
    toggle_timeline();
    headless::run_pending();
    return timeline_window();
  }
  void ClickAt(int x) {
    headless::click(timeline_window(), x, timeline_bar().middle);
    headless::run_pending();
  }
  platform::ColorValue TimelineAt(int x, int y) { return headless::pixels(timeline_window()).pixel(x, y); }
  // A pixel inside the marker of the cell that holds column x.
  platform::ColorValue MarkerAt(int x) {
    const TimelineBar bar = timeline_bar();
    const int cell_left = bar.left + (x - bar.left) / 3 * 3;
    return TimelineAt(cell_left, bar.middle - 8);
  }

  std::unique_ptr<View> view;
  Mover mover;
};

TEST_F(TimelineTest, AClickOrADragShowsTheFrameAtThatPlaceExactlyAsItWasShown) {
  Drive();
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(platform::window_text(timeline_window()), "Timeline");
  EXPECT_EQ(timeline_frame_text(), "frame 11 of 11");
  const TimelineBar bar = timeline_bar();
  // At the columns of frames, and at fractions of the bar (the nearest frame).
  struct Case {
    int x;
    std::int64_t frame;
  };
  const int last = bar.right - 1 - bar.left;
  const std::vector<Case> cases = {{timeline_frame_x(4), 4},         {timeline_frame_x(9), 9},
                                   {bar.left, 0},                    {bar.left + last * 6 / 10, 7},
                                   {bar.left + last * 3 / 11 + 2, 3}, {bar.right + 2, 11},
                                   {timeline_frame_x(1), 1}};
  for (const Case& c : cases) {
    ClickAt(c.x);
    EXPECT_EQ(timeline_frame_at(c.x), c.frame) << "column " << c.x;
    EXPECT_TRUE(picture::same(mover.Shown(), mover.shots[c.frame])) << "frame " << c.frame;
    EXPECT_EQ(timeline_frame_text(), "frame " + std::to_string(c.frame) + " of 11");
    EXPECT_EQ(AnyHistoryReviewing(), c.frame != 11);
    EXPECT_EQ(run_control().paused, 1) << "a click pauses the animation, as a step back does";
  }
  // A drag shows each frame it passes; where it ends stays shown.
  headless::press(timeline_window(), timeline_frame_x(2), bar.middle);
  headless::move(timeline_window(), timeline_frame_x(5), bar.middle);
  headless::run_pending();
  EXPECT_TRUE(picture::same(mover.Shown(), mover.shots[5]));
  headless::move(timeline_window(), timeline_frame_x(8), bar.middle - 10);
  headless::release(timeline_window(), timeline_frame_x(8), bar.middle - 10);
  headless::run_pending();
  EXPECT_TRUE(picture::same(mover.Shown(), mover.shots[8]));
  // The keys of stepping back go on from there, and the mark follows them.
  press_step_command(StepCommand::Back);
  headless::run_pending();
  EXPECT_TRUE(picture::same(mover.Shown(), mover.shots[7]));
  EXPECT_EQ(timeline_frame_text(), "frame 7 of 11");
  press_step_command(StepCommand::Newest);
  headless::run_pending();
  EXPECT_FALSE(AnyHistoryReviewing());
  EXPECT_EQ(timeline_frame_text(), "frame 11 of 11");
  // A click off the bar (above or below it) shows nothing else.
  headless::click(timeline_window(), timeline_frame_x(3), 2);
  headless::run_pending();
  EXPECT_FALSE(AnyHistoryReviewing());
}

TEST_F(TimelineTest, MarkersStandAtTheEventsFramesInTheirNamesColoursWithALegend) {
  Drive();
  Open();
  const platform::ColorValue move = timeline_name_color(0), paint = timeline_name_color(1),
                             wait = timeline_name_color(2);
  EXPECT_EQ(timeline_mark_names(), (std::vector<std::string>{"MOVE", "PAINT", "WAIT"}));
  EXPECT_NE(move, paint);
  EXPECT_NE(paint, wait);
  EXPECT_EQ(timeline_marks().size(), 4u) << "WAIT sent again at the same frame is one mark";
  const std::vector<std::pair<std::int64_t, platform::ColorValue>> expected = {
      {1, move}, {6, paint}, {7, move}, {11, wait}};
  for (const auto& [frame, color] : expected) EXPECT_EQ(MarkerAt(timeline_frame_x(frame)), color) << frame;
  for (const std::int64_t frame : {0, 3, 9}) {
    EXPECT_EQ(MarkerAt(timeline_frame_x(frame)), background_brush.color) << "no event at " << frame;
  }
  // The legend, in the order the names came: a swatch of each colour on the bottom row.
  const platform::Surface shown = headless::pixels(timeline_window());
  std::vector<platform::ColorValue> swatches;
  const int row = shown.height() - char_height / 2 - std::max(char_width, 4) / 2;
  for (int x = 0; x < shown.width(); ++x) {
    const platform::ColorValue c = shown.pixel(x, row);
    if ((c == move || c == paint || c == wait) && (swatches.empty() || swatches.back() != c)) swatches.push_back(c);
  }
  EXPECT_EQ(swatches, (std::vector<platform::ColorValue>{move, paint, wait}));

  // Hovering a marker names its event and values; hovering the current frame, the event it
  // belongs to; elsewhere nothing.
  const int middle = timeline_bar().middle;
  struct Hover {
    int x, y;
    const char* text;
  };
  for (const Hover& h : {Hover{timeline_frame_x(6), middle - 8, "PAINT red"},
                         Hover{timeline_frame_x(1), middle - 8, "MOVE 5 1"},
                         Hover{timeline_frame_x(11), middle, "WAIT"},
                         Hover{timeline_frame_x(3), middle - 8, ""},
                         Hover{timeline_frame_x(6), 1, ""}}) {
    headless::move(timeline_window(), h.x, h.y);
    headless::run_pending();
    EXPECT_EQ(timeline_hover_text(), h.text) << h.x << "," << h.y;
  }
  // The current frame's event follows the frame shown.
  HistoriesShowFrame(9);
  headless::move(timeline_window(), timeline_frame_x(9), middle);
  headless::run_pending();
  EXPECT_EQ(timeline_hover_text(), "MOVE 4 2");

  // More names than one row holds: the legend takes a second row and still shows every name.
  for (int i = 0; i < 8; ++i) {
    const std::string name = "NAME_" + std::to_string(i);
    mover.AlgoEvtRegister(name.c_str(), nullptr);
    mover.SendAlgoEvt(name.c_str());
  }
  headless::run_pending();
  const platform::Surface legend = headless::pixels(timeline_window());
  for (int name = 0; name < 11; ++name) {
    bool found = false;
    for (int y = middle + 14; y < legend.height() && !found; ++y) {
      for (int x = 0; x < legend.width() && !found; ++x) found = legend.pixel(x, y) == timeline_name_color(name);
    }
    EXPECT_TRUE(found) << "no swatch for " << timeline_mark_names()[static_cast<std::size_t>(name)];
  }
}

TEST_F(TimelineTest, TShowsAndHidesItAndNothingMakesItOtherwise) {
  platform::Window* panel = create_control_panel(5, 10, 528, 86);
  platform::show_window(panel, platform::ShowCommand::Show);
  console_set_input_keyboard();
  console_open(540, 10, 300, 300);
  headless::run_pending();
  Drive();
  // The console is where typing happens: T there is a letter, idle or reading.
  platform::set_focus(console_window());
  headless::type_text("tT");
  handle_pending_messages();
  EXPECT_EQ(platform::find_window(TIMELINE_CLASS, nullptr), nullptr) << "no timeline unless asked for";
  EXPECT_EQ(platform::find_window(nullptr, TIMELINE_TITLE), nullptr);
  platform::set_focus(panel);
  for (const bool visible : {true, false, true}) {
    headless::type_text("t");
    handle_pending_messages();  // as the frame loops do: shortcuts first
    ASSERT_NE(timeline_window(), nullptr);
    EXPECT_EQ(headless::host_window_state(timeline_window()).visible, visible);
    EXPECT_TRUE(headless::has_keyboard(panel)) << "showing it leaves the keyboard where it was";
  }
  // Below the view window, as wide as a view window is by default.
  const platform::PixelRect placed = platform::window_rect(timeline_window());
  EXPECT_GE(placed.top, platform::window_rect(view->window->window()).bottom);
  EXPECT_EQ(placed.width(), default_view_rect.width);
  // Its close box hides it; T in the timeline itself hides it too.
  headless::request_close(timeline_window());
  headless::run_pending();
  EXPECT_FALSE(platform::is_visible(timeline_window()));
  headless::type_text("T");
  handle_pending_messages();
  EXPECT_TRUE(platform::is_visible(timeline_window()));
  platform::set_focus(timeline_window());
  headless::focus_gained(timeline_window());
  headless::type_text("T");
  handle_pending_messages();
  EXPECT_FALSE(platform::is_visible(timeline_window()));
}

TEST_F(TimelineTest, OpenedWithTheViewsItFollowsLiveFramesRepaintingLittle) {
  open_timeline_with_views();
  headless::run_pending();
  ASSERT_NE(timeline_window(), nullptr);
  EXPECT_TRUE(platform::is_visible(timeline_window())) << "shown once a view has shown a picture";
  const platform::PixelRect client = platform::client_rect(timeline_window());
  const std::int64_t area = std::int64_t{client.width()} * client.height();
  // Each frame of a MOVE: the view's change, then the timeline's.
  mover.SendAlgoEvt("MOVE", 3, 1);
  headless::run_pending();
  const std::int64_t before = headless::presented_pixels_total();
  const int timeline_presents = headless::presented_frames(timeline_window());
  mover.Run(1);
  const std::int64_t one_frame = headless::presented_pixels_total() - before;
  EXPECT_EQ(timeline_frame_text(), "frame 5 of 5");
  EXPECT_EQ(headless::presented_frames(timeline_window()), timeline_presents + 1);
  const platform::PixelRect view_area = platform::client_rect(view->window->drawingArea.window());
  EXPECT_LT(one_frame, std::int64_t{view_area.width()} * view_area.height() / 4 + area / 8)
      << "a live frame repaints the text and the mark, not the whole timeline";
  // What it shows after frames, a new event's marker and a seek is what a whole repaint shows.
  mover.SendAlgoEvt("PAINT", "green");
  mover.Run(2);
  HistoriesShowFrame(3);
  headless::run_pending();
  const platform::Surface followed = headless::pixels(timeline_window());
  platform::invalidate_window(timeline_window(), nullptr, true);
  headless::run_pending();
  EXPECT_TRUE(picture::same(headless::pixels(timeline_window()), followed));
  HistoriesShowFrame(8);
  // Hidden, it costs nothing and takes no presents; shown again, it has caught up.
  toggle_timeline();
  headless::run_pending();
  const int hidden_presents = headless::presented_frames(timeline_window());
  mover.Run(3);
  EXPECT_EQ(headless::presented_frames(timeline_window()), hidden_presents);
  toggle_timeline();
  headless::run_pending();
  EXPECT_EQ(timeline_frame_text(), "frame 11 of 11");
}

}  // namespace
