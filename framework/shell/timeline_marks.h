// Which algorithm event came at which frame, for the timeline: every accepted event, noted with
// the frame the views showed when it was sent, its name's colour and its values as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/raster/surface.h"

struct TimelineMark {
  std::int64_t frame = 0;  // as the histories number frames (frame_history.h)
  int name = 0;            // index into timeline_mark_names()
  std::string text;        // the name and its values: "VISIT 3 1"
};

// From now on, notes every event dispatched (once: later calls do nothing). Start-up calls it,
// so that the timeline shows the events of the whole run whenever it is opened.
void start_timeline_marks();
// Told after each new mark (an event can come without a frame: its marker and legend entry
// still show at once). One watcher; null removes it.
void set_timeline_marks_watcher(void (*watcher)());
// Forgets every mark and name (tests).
void clear_timeline_marks();

// Oldest first, by frame. An event sent again at the same frame with the same values (the
// driver's endless "WAIT" loop) is noted once; beyond kMaxTimelineMarks the oldest go.
constexpr std::size_t kMaxTimelineMarks = std::size_t{1} << 20;
const std::deque<TimelineMark>& timeline_marks();
// The index of the first mark at frame or after it (timeline_marks().size() when none is).
std::size_t first_timeline_mark_from(std::int64_t frame);
// Drops the marks of frames before frame (those no history keeps any more).
void forget_timeline_marks_before(std::int64_t frame);

// Every event name noted, in the order each first came; its index picks its colour, so a name
// keeps its colour for the whole run.
const std::vector<std::string>& timeline_mark_names();
platform::ColorValue timeline_name_color(int name);

// How one event's values read: its name, then each value after a space, integers as they are,
// doubles in the shortest of %g, strings as they are (cut at kMaxValueText characters).
constexpr std::size_t kMaxValueText = 40;
struct DispatchedEvent;
std::string timeline_event_text(const DispatchedEvent& event);
