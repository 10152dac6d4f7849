// The edit control driven by a random stream of what a user and a program can do to it: typed
// characters, editing and movement keys, selections with any numbers, replaced selections and
// texts of any bytes, limits, line queries with any buffer size, clicks, drags and the wheel at
// any point, resizes, another window drawing over it and asking for a repaint, under the
// parent's colours, and paints in between. The sanitizers catch any bad memory access or
// undefined arithmetic; the selection must stay inside the text and line copies inside their
// buffers; and what a paint leaves on screen must be what a repaint of the whole control shows,
// since the control repaints only what it thinks changed.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/window/window.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/whole_repaint.h"

namespace {

namespace pw = platform;
namespace hl = platform::headless;

constexpr int kKeys[] = {pw::KEY_BACKSPACE, pw::KEY_TAB,  pw::KEY_RETURN, pw::KEY_ESCAPE, pw::KEY_SPACE,
                         pw::KEY_PAGE_UP,   pw::KEY_PAGE_DOWN, pw::KEY_END, pw::KEY_HOME,   pw::KEY_LEFT,
                         pw::KEY_UP,        pw::KEY_RIGHT, pw::KEY_DOWN,   pw::KEY_DELETE, pw::KEY_OTHER};

// Numbers a caller might pass: the first lines and characters, ones further into the text, and
// the extremes.
pw::MessageParam any_number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: return in.ConsumeIntegralInRange<int>(-1, 6);
    case 1: return in.ConsumeIntegralInRange<int>(0, 300);
    case 2: return in.ConsumeIntegral<int>();
    case 3: return in.ConsumeIntegral<pw::MessageParam>();
    default: return -1;
  }
}

void check_picture(pw::Window* edit) {
  const whole_repaint::Pictures pictures = whole_repaint::paint_then_repaint_whole(edit, 10000);
  const pw::Surface& painted = pictures.painted;
  const pw::Surface& whole = pictures.whole;
  fuzz_check(painted.width() == whole.width() && painted.height() == whole.height(), "the same size");
  // Row by row: a pixel at a time costs more than the rest of an input under the sanitizers.
  bool same = true;
  for (int y = 0; y < whole.height() && same; ++y) {
    const std::size_t bytes = sizeof(pw::ColorValue) * static_cast<std::size_t>(whole.width());
    same = std::memcmp(painted.row(y), whole.row(y), bytes) == 0;
  }
  fuzz_check(same, "a paint shows what a whole repaint shows");
}

// What the parent gives the control to paint with, chosen once per input: the default, the
// console's white on black, or a pattern.
struct Look {
  pw::ColorValue text, back;
  pw::Brush brush;
};
const Look kLooks[] = {
    {pw::rgb(0, 0, 0), pw::rgb(255, 255, 255), {pw::BrushStyle::Solid, pw::rgb(255, 255, 255), {}}},
    {pw::rgb(255, 255, 255), pw::rgb(0, 0, 0), {pw::BrushStyle::Solid, pw::rgb(0, 0, 0), {}}},
    {pw::rgb(0, 0, 160), pw::rgb(255, 255, 0),
     {pw::BrushStyle::Pattern8x8, 0, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}}},
};
const Look* parent_look = &kLooks[0];

void check_selection(pw::Window* edit) {
  const pw::MessageParam sel = pw::send_message(edit, pw::EDIT_GETSEL, 0, 0);
  const auto length = static_cast<unsigned>(pw::send_message(edit, pw::MSG_GETTEXTLENGTH, 0, 0));
  fuzz_check(pw::low_word(sel) <= pw::high_word(sel), "selection start before its end");
  fuzz_check(pw::high_word(sel) <= length || length > 0xFFFF, "selection inside the text");
}

pw::MessageParam parent_proc(pw::Window* w, unsigned m, pw::MessageParam wp, pw::MessageParam lp) {
  if (m == pw::MSG_CTLCOLOREDIT) {
    auto* dc = reinterpret_cast<pw::DrawContext*>(wp);
    dc->text_color = parent_look->text;
    dc->background_color = parent_look->back;
    return reinterpret_cast<pw::MessageParam>(&parent_look->brush);
  }
  return pw::default_window_proc(w, m, wp, lp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    pw::WindowClass c;
    c.name = "EditFuzzParent";
    c.procedure = parent_proc;
    return pw::register_window_class(c);
  }();
  (void)registered;
  FuzzedDataProvider in(data, size);

  pw::Window* parent = pw::create_window("EditFuzzParent", "fuzz", pw::STYLE_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                         nullptr, 0, nullptr);
  // One byte picks the styles and the size, another the parent's look, so that the input goes
  // on what is done to it.
  const std::uint8_t shape = in.ConsumeIntegral<std::uint8_t>();
  parent_look = &kLooks[in.ConsumeIntegral<std::uint8_t>() % std::size(kLooks)];
  unsigned style = pw::STYLE_CHILD | pw::STYLE_VISIBLE | pw::EDIT_MULTILINE;
  const unsigned optional[] = {pw::STYLE_VSCROLL,    pw::STYLE_HSCROLL,   pw::EDIT_AUTOVSCROLL,
                               pw::EDIT_AUTOHSCROLL, pw::EDIT_NOHIDESEL, pw::EDIT_WANTRETURN};
  for (int bit = 0; bit < 6; ++bit) {
    if ((shape >> bit) & 1) style |= optional[bit];
  }
  constexpr int kSizes[4][2] = {{200, 120}, {0, 0}, {40, 20}, {300, 220}};
  const int* size_of = kSizes[shape >> 6];
  pw::Window* edit = pw::create_window("edit", "", style, 0, 0, size_of[0], size_of[1], parent, 7, nullptr);
  fuzz_check(edit != nullptr, "the edit control is made");
  pw::show_window(parent, pw::ShowCommand::Show);
  pw::set_focus(edit);

  for (int step = 0; step < 200 && in.remaining_bytes() > 0; ++step) {
    switch (in.ConsumeIntegralInRange<int>(0, 14)) {
      case 0:
      case 1:  // the commonest thing of all: a character, as typed or printed
        pw::send_message(edit, pw::MSG_CHAR, in.ConsumeIntegral<unsigned char>(), 1);
        break;
      case 2:
        pw::send_message(edit, pw::MSG_KEYDOWN, in.PickValueInArray(kKeys), 0);
        break;
      case 3:
        pw::send_message(edit, pw::EDIT_SETSEL, any_number(in), any_number(in));
        break;
      case 4: {
        const std::string text = in.ConsumeRandomLengthString(80);
        pw::send_message(edit, pw::EDIT_REPLACESEL, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
        break;
      }
      case 5: {
        const std::string text = in.ConsumeRandomLengthString(200);
        pw::send_message(edit, pw::MSG_SETTEXT, 0, reinterpret_cast<pw::MessageParam>(text.c_str()));
        break;
      }
      case 6:
        pw::send_message(edit, pw::EDIT_LIMITTEXT, in.ConsumeIntegralInRange<int>(0, 400), 0);
        break;
      case 7: {
        // The buffer is exactly as large as it says; the sanitizers see a copy past its end.
        // Small ones mostly: a line longer than its buffer is where a copy can go wrong.
        const unsigned capacity = in.ConsumeBool() ? in.ConsumeIntegralInRange<unsigned>(0, 300)
                                                   : in.ConsumeIntegralInRange<unsigned>(0, 6);
        std::vector<char> buffer(capacity < 2 ? 2 : capacity);
        buffer[0] = static_cast<char>(capacity & 0xFF);
        buffer[1] = static_cast<char>(capacity >> 8);
        const pw::MessageParam copied =
            pw::send_message(edit, pw::EDIT_GETLINE, any_number(in), reinterpret_cast<pw::MessageParam>(buffer.data()));
        fuzz_check(copied >= 0 && copied <= static_cast<pw::MessageParam>(capacity), "a line copy fits its buffer");
        break;
      }
      case 8:
        pw::send_message(edit, pw::EDIT_LINEINDEX, any_number(in), 0);
        pw::send_message(edit, pw::EDIT_LINELENGTH, any_number(in), 0);
        pw::send_message(edit, pw::EDIT_LINEFROMCHAR, any_number(in), 0);
        pw::send_message(edit, pw::EDIT_GETLINECOUNT, 0, 0);
        break;
      case 9: {
        const int x = in.ConsumeIntegralInRange<int>(-20, 340), y = in.ConsumeIntegralInRange<int>(-20, 260);
        hl::press(edit, x, y);
        hl::move(edit, in.ConsumeIntegralInRange<int>(-400, 700), in.ConsumeIntegralInRange<int>(-400, 700));
        hl::release(edit, x, y);
        break;
      }
      case 10:
        hl::wheel(edit, in.ConsumeIntegralInRange<int>(0, 300), in.ConsumeIntegralInRange<int>(0, 220),
                  in.ConsumeIntegralInRange<int>(-5, 5));
        break;
      case 11:
        pw::move_window(edit, 0, 0, in.ConsumeIntegralInRange<int>(-5, 400), in.ConsumeIntegralInRange<int>(-5, 300),
                        in.ConsumeBool());
        break;
      case 12:
        hl::type_text(in.ConsumeRandomLengthString(20));
        break;
      case 13: {
        // Another draws over part of the painted control and asks for that part again.
        hl::run_pending(10000);
        const int x = in.ConsumeIntegralInRange<int>(-20, 320), y = in.ConsumeIntegralInRange<int>(-20, 240);
        const int width = in.ConsumeIntegralInRange<int>(1, 200), height = in.ConsumeIntegralInRange<int>(1, 100);
        const pw::PixelRect area{x, y, x + width, y + height};
        if (pw::DrawContext* dc = pw::get_dc(edit)) {
          pw::fill_rect(*dc, area, pw::Brush{pw::BrushStyle::Solid, pw::rgb(0, 255, 0), {}});
          pw::release_dc(edit, dc);
        }
        pw::invalidate_window(edit, &area, in.ConsumeBool());
        break;
      }
      default:
        check_picture(edit);  // paints what changed
        break;
    }
    check_selection(edit);
  }
  check_picture(edit);
  check_selection(edit);
  hl::reset();
  return 0;
}
