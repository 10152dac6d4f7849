// The static text control: one line of text, left-aligned or centred, in colours its parent
// chooses when asked.
#include <string>

#include "platform/raster/raster.h"
#include "platform/window/controls/controls.h"
#include "platform/window/controls/look.h"
#include "platform/text/font.h"

namespace platform {

namespace {

void paint(Window* window) {
  DrawContext* dc = begin_paint(window);
  if (dc == nullptr) return;
  const PixelRect area = client_rect(window);
  // The defaults a parent that does not answer gets: black on the grey face.
  dc->text_color = look::kDark;
  dc->background_color = look::kFace;
  dc->background_mode = BackgroundMode::Opaque;
  const Brush face{BrushStyle::Solid, look::kFace, {}};
  const Brush* brush = &face;
  if (Window* parent = parent_window(window)) {
    const MessageParam answer =
        send_message(parent, MSG_CTLCOLORSTATIC, reinterpret_cast<MessageParam>(dc),
                     reinterpret_cast<MessageParam>(window));
    if (answer != 0) brush = reinterpret_cast<const Brush*>(answer);
  }
  if (!is_window(window)) {  // the parent destroyed us while answering; the context is inert
    end_paint(window, dc);
    return;
  }
  fill_rect(*dc, area, *brush);

  const std::string text = window_text(window);
  const int x = (window_style(window) & STATIC_CENTER) != 0 ? (area.width() - look::text_width(text)) / 2 : 0;
  // The parent's colours and background mode stand; only the font and anchoring are ours.
  dc->font = &system_font();
  dc->text_align = TEXT_ALIGN_LEFT | TEXT_ALIGN_TOP;
  if (!text.empty()) text_out(*dc, x, 0, text.data(), static_cast<int>(text.size()));
  end_paint(window, dc);
}

}  // namespace

MessageParam static_text_proc(Window* window, unsigned message, MessageParam wparam, MessageParam lparam) {
  switch (message) {
    case MSG_ERASEBKGND:
      return 1;  // painting fills with the parent's brush
    case MSG_PAINT:
      paint(window);
      return 0;
    case MSG_SETTEXT: {
      const MessageParam result = default_window_proc(window, message, wparam, lparam);
      invalidate_window(window, nullptr, false);
      return result;
    }
    default:
      return default_window_proc(window, message, wparam, lparam);
  }
}

}  // namespace platform
