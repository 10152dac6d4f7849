// The timeline: one more top-level window, beside the control panel, that shows the frames the
// views keep as a bar from the oldest to the newest, the current frame marked, "frame N of M",
// a marker where each algorithm event came (coloured by its name, with a legend), and what the
// marker or the current frame under the mouse was ("VISIT 3 1"). A click or a drag on the bar
// shows the frame at that place. It opens with --timeline or the key T, and is recorded nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/window.h"

constexpr const char* TIMELINE_CLASS = "lumeqTimeline";
constexpr const char* TIMELINE_TITLE = "Timeline";

// Registers the timeline's class; does nothing the second time.
void register_timeline_class();

// --timeline: the timeline shows as soon as a view shows its first picture, below the views.
void open_timeline_with_views();
// The key T: shows the timeline (made and placed below the views the first time) or hides it.
void toggle_timeline();
// The timeline window, or null while none was made.
platform::Window* timeline_window();

// What the views show may have changed: the timeline catches up at the next message it
// handles, repainting only what changed in it.
void timeline_follow();

// Where things are in the timeline's client area, for its procedure and for tests: the bar
// runs from left to right - 1 (the oldest frame at left, the newest at right - 1) through the
// row middle.
struct TimelineBar {
  int left = 0;
  int right = 0;
  int middle = 0;
};
TimelineBar timeline_bar();
// The column of the bar where frame stands, and the frame a click at column x shows (the
// nearest), over the frames kept now.
int timeline_frame_x(std::int64_t frame);
std::int64_t timeline_frame_at(int x);
// What the timeline shows: "frame N of M", and the text for what is under the mouse ("" when
// nothing is).
std::string timeline_frame_text();
std::string timeline_hover_text();

platform::MessageParam timeline_proc(platform::Window* window, unsigned message, platform::MessageParam wparam,
                                     platform::MessageParam lparam);
