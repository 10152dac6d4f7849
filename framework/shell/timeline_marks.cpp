// The timeline's marks, noted by a dispatch listener, and the colours of the event names.
#include "framework/shell/timeline_marks.h"

#include <algorithm>
#include <cstdio>

#include "framework/core/frame_history.h"
#include "framework/events/event_watch.h"

namespace {

std::deque<TimelineMark> marks;
std::vector<std::string> names;
bool started = false;
void (*watcher)() = nullptr;

// Colours that stand apart from one another and from the tan background and the bar's greys;
// names after these get colours of their own, spread around the hue circle.
constexpr platform::ColorValue kPalette[] = {
    platform::rgb(200, 30, 30),  platform::rgb(30, 70, 210),  platform::rgb(20, 140, 40),
    platform::rgb(140, 40, 170), platform::rgb(235, 120, 0),  platform::rgb(0, 130, 140),
    platform::rgb(210, 0, 140),  platform::rgb(110, 60, 20),  platform::rgb(0, 0, 110),
    platform::rgb(120, 120, 0),  platform::rgb(60, 60, 60),
};
constexpr int kPaletteSize = static_cast<int>(sizeof kPalette / sizeof kPalette[0]);

int name_index(const char* name) {
  const auto found = std::find(names.begin(), names.end(), name);
  if (found != names.end()) return static_cast<int>(found - names.begin());
  names.emplace_back(name);
  return static_cast<int>(names.size()) - 1;
}

void note(const DispatchedEvent& event) {
  TimelineMark mark;
  mark.frame = HistoriesFrameSpan().newest;
  mark.name = name_index(event.name);
  mark.text = timeline_event_text(event);
  if (!marks.empty()) {
    const TimelineMark& last = marks.back();
    if (last.frame == mark.frame && last.name == mark.name && last.text == mark.text) return;
  }
  marks.push_back(std::move(mark));
  // Marks of frames no history keeps any more are no use: dropped now and then, so that a long
  // run with the timeline closed keeps only what it could show.
  if (marks.size() % 4096 == 0) forget_timeline_marks_before(HistoriesFrameSpan().oldest);
  if (marks.size() > kMaxTimelineMarks) marks.pop_front();
  if (watcher != nullptr) watcher();
}

}  // namespace

void start_timeline_marks() {
  if (started) return;
  started = true;
  add_dispatch_listener(note);
}

void set_timeline_marks_watcher(void (*w)()) { watcher = w; }

void clear_timeline_marks() {
  marks.clear();
  names.clear();
}

const std::deque<TimelineMark>& timeline_marks() { return marks; }

std::size_t first_timeline_mark_from(std::int64_t frame) {
  const auto at = std::lower_bound(marks.begin(), marks.end(), frame,
                                   [](const TimelineMark& m, std::int64_t f) { return m.frame < f; });
  return static_cast<std::size_t>(at - marks.begin());
}

void forget_timeline_marks_before(std::int64_t frame) {
  while (!marks.empty() && marks.front().frame < frame) marks.pop_front();
}

const std::vector<std::string>& timeline_mark_names() { return names; }

platform::ColorValue timeline_name_color(int name) {
  if (name >= 0 && name < kPaletteSize) return kPalette[name];
  // Past the palette: hues 137.5 degrees apart, at full saturation and three-quarter value, so
  // that neighbours differ.
  const double hue = static_cast<double>((name - kPaletteSize) % 360) * 137.508;
  const double h = (hue - 360.0 * static_cast<int>(hue / 360.0)) / 60.0;
  const int sector = static_cast<int>(h) % 6;
  const double f = h - static_cast<int>(h);
  const int v = 190, p = 0;
  const int q = static_cast<int>(v * (1.0 - f)), t = static_cast<int>(v * f);
  switch (sector) {
    case 0: return platform::rgb(v, t, p);
    case 1: return platform::rgb(q, v, p);
    case 2: return platform::rgb(p, v, t);
    case 3: return platform::rgb(p, q, v);
    case 4: return platform::rgb(t, p, v);
    default: return platform::rgb(v, p, q);
  }
}

std::string timeline_event_text(const DispatchedEvent& event) {
  std::string text = event.name;
  for (int i = 0; i < event.count; ++i) {
    const EventValue& v = event.values[i];
    text += ' ';
    if (v.letter == 'd') {
      text += std::to_string(v.integer);
    } else if (v.letter == 'f') {
      char number[32];
      std::snprintf(number, sizeof number, "%g", v.real);
      text += number;
    } else {
      const std::string value = v.text != nullptr ? v.text : "";
      text += value.substr(0, kMaxValueText);
    }
  }
  return text;
}
