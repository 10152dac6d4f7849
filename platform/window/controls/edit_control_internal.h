// What the edit control's files share: its state per window, the geometry of its parts and the
// functions by which measuring, asking for repaints, input and painting call one another.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/raster/raster.h"
#include "platform/window/controls/control_state.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/scroll_layout.h"
#include "platform/window/controls/text_document.h"

namespace platform {
namespace edit_detail {

constexpr int kBarThickness = 16;
constexpr int kMargin = 1;          // between the left edge and the first character
constexpr int kWheelStep = 40;      // wheel units per line: three lines a notch
constexpr ColorValue kHighlight = rgb(0, 0, 128);
constexpr ColorValue kHighlightText = rgb(255, 255, 255);

// The view as the control last asked the window system to show it: once the paints it asked for
// are done, the window shows exactly this. The next request compares it with the view as it is
// then, and asks only for what differs.
struct AskedView {
  bool valid = false;  // false: nothing asked yet, the next request asks for the whole control
  PixelRect text;      // the text area and the line height it was laid out in
  int line_height = 0;
  int top = 0;
  int scroll_x = 0;
  int line_count = 0;
  TextPosition selection_start;  // the selection's two ends in order, and the caret
  TextPosition selection_end;
  TextPosition caret;
  bool caret_shown = false;
  bool selection_shown = false;
  ScrollLayout vbar;
  ScrollLayout hbar;
  ScrollPart vbar_pressed = ScrollPart::None;
  ScrollPart hbar_pressed = ScrollPart::None;
};

struct EditState {
  TextDocument doc;
  std::vector<int> widths = std::vector<int>(1, 0);  // pixel width of each line
  // How many lines have each width: the widest line sets the sideways scroll range, which every
  // typed character asks for, and a scan of the widths would cost more the longer the text.
  std::map<int, int> width_counts = {{0, 1}};
  int anchor = 0;  // the selection runs from anchor to caret, either way round
  int caret = 0;
  int limit = EDIT_DEFAULT_TEXT_LIMIT;
  int top = 0;        // first visible line
  int scroll_x = 0;   // pixels scrolled off the left
  int goal_x = -1;    // where Up and Down aim, kept across short lines
  bool focused = false;
  bool shift = false;
  bool selecting = false;  // the left button is dragging a selection
  // A press on one of our scroll bars.
  bool bar_vertical = false;
  ScrollPart bar_part = ScrollPart::None;
  bool bar_over = false;
  int bar_grab = 0;
  int wheel_rest = 0;
  AskedView asked;
  // The last paint filled with a plain colour, so that rows moved by a scroll can be copied: a
  // pattern moved with them would no longer line up with the rest.
  bool plain_background = false;
};

ControlStates<EditState>& edits();

struct Geometry {
  PixelRect text;
  PixelRect vbar;  // empty without STYLE_VSCROLL
  PixelRect hbar;  // empty without STYLE_HSCROLL
  PixelRect corner;
  int line_height = 1;
  int visible_lines = 1;  // whole lines that fit (at least one, so paging always moves)
};

// Measuring and scrolling (edit_layout.cpp).
Geometry geometry_of(const Window* window);
// One character of a text (the whole UTF-8 sequence when the process reads UTF-8).
struct CharacterStep {
  int bytes = 1;
  char32_t code_point = 0;
  int advance = 0;  // in the system font
};
CharacterStep character_at(std::string_view text, int index);  // index < text.size()
int width_of(std::string_view text);
int x_of(const EditState& s, int index);
int column_at(const EditState& s, int line, int x);
int max_top(const EditState& s, const Geometry& g);
int max_scroll_x(const EditState& s, const Geometry& g);
void count_width(EditState& s, int width);
void uncount_width(EditState& s, int width);
void clamp_top(EditState& s, const Geometry& g);
void scroll_to_caret(EditState& s, const Geometry& g);
int index_at(const EditState& s, const Geometry& g, PixelPoint at);
ScrollLayout vertical_layout(const EditState& s, const Geometry& g);
ScrollLayout horizontal_layout(const EditState& s, const Geometry& g);
void scroll_by_part(EditState& s, const Geometry& g, bool vertical, ScrollPart part);
// The part of a bar shown pressed: the one held down, while the pointer is over it.
ScrollPart pressed_part(const EditState& s, bool vertical);
int row_count(const Geometry& g);

// Changes and the repaints they ask for (edit_requests.cpp).
// Asks for whatever the view now shows differently from what was last asked for: every change
// to the caret, the selection, the focus, the scrolling or a pressed bar ends in this.
void show_changes(Window* window, EditState& s);
// Asks for the whole control, as after a resize.
void redraw(Window* window);
// Scrolls the caret into view, then shows what changed.
void after_caret_move(Window* window, EditState& s);
void replace_selection(Window* window, EditState& s, std::string_view text);

// Keys, characters and the mouse (edit_input.cpp).
int selection_length(const EditState& s);
void on_char(Window* window, EditState& s, MessageParam code);
void on_replace_selection(Window* window, EditState& s, const char* text);
void on_key(Window* window, EditState& s, MessageParam key);
void on_button_down(Window* window, PixelPoint at);
void on_mouse_move(Window* window, EditState& s, PixelPoint at);
void on_wheel(Window* window, EditState& s, MessageParam wparam);

// Painting (edit_paint.cpp).
void paint(Window* window);

}  // namespace edit_detail
}  // namespace platform
