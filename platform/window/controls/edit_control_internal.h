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

constexpr int kNoCaret = std::numeric_limits<int>::min();

// What one row of the text area shows. Rows showing the same characters from the same x, split
// into the same runs, with the caret at the same x, are the same pixels (a line's ink is kept
// within its row), so a row that shows what it should is left alone and a row that a scroll
// moves can be copied to where its picture is wanted.
struct RowPicture {
  bool known = false;  // false: the pixels are not known (an outside repaint, a first paint)
  std::string text;    // the characters drawn: those in view
  int x = 0;           // where the first of them starts, in client pixels
  // text is drawn as runs [0, highlight_from), [highlight_from, highlight_to) highlighted, and
  // [highlight_to, end): the split points are kept, since a run's opaque cell covers the ink
  // of the character before it that reaches past its advance.
  int highlight_from = 0;
  int highlight_to = 0;
  int caret_x = kNoCaret;
  int right = 0;  // from here to the text area's right edge the row is background
};

// A row as the next paint wants it, with its characters still in the document.
struct RowWanted {
  std::string_view text;
  int x = 0;
  int highlight_from = 0;
  int highlight_to = 0;
  int caret_x = kNoCaret;
  int right = 0;
};


struct ShownBar {
  bool known = false;
  ScrollLayout layout;
  ScrollPart pressed = ScrollPart::None;
};

// Everything the last paints left on screen that a paint needs to know to leave it alone: the
// rows with the geometry and colours they were drawn in, the view's position then, the bars.
struct ShownPicture {
  std::vector<RowPicture> rows;
  PixelRect text;
  int line_height = 0;
  ColorValue text_color = 0;
  ColorValue background_color = 0;
  Brush background;
  int top = 0;       // the first visible line then: a scroll since moves every row
  int scroll_x = 0;  // and the sideways scroll
  ShownBar vbar;
  ShownBar hbar;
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
  // What the control shows now, so that a paint draws only the pixels that change.
  ShownPicture shown;
  // The window's count of repaint requests when the control last asked for one or painted:
  // when it grew meanwhile, another asked too, and what another asks for is repainted whole,
  // whatever the control knows it shows there.
  std::uint64_t invalidations_seen = 0;
  bool others_asked = false;
  std::vector<RowWanted> wanted;  // kept between paints for its memory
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
int advance(char c);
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
int row_count(const Geometry& g);

// Changes and the repaints they ask for (edit_requests.cpp).
void repaint_lines(Window* window, EditState& s, const Geometry& g, int first, int last);
void redraw(Window* window);
void after_caret_move(Window* window, EditState& s, int old_anchor, int old_caret);
void replace_selection(Window* window, EditState& s, std::string_view text);
void note_others_requests(Window* window, EditState& s);
bool same_layout(const ScrollLayout& a, const ScrollLayout& b);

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
