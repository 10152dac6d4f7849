// Layout units measured from the system fixed-pitch font, the default view window placement and
// the shared window background.
#include "framework/shell/layout_units.h"

#include "platform/text/font.h"

int char_width = 0;
int char_height = 0;
LayoutRect default_view_rect{};
const platform::Brush background_brush{platform::BrushStyle::Solid, platform::rgb(210, 180, 140), {}};
platform::ShowCommand view_show_mode = platform::ShowCommand::Normal;

void measure_system_font(int* width, int* height) {
  const platform::FontMetrics& metrics = platform::system_fixed_font().metrics();
  *width = metrics.average_char_width;
  *height = metrics.height + metrics.external_leading;
}

void set_layout_units(int width, int height) {
  char_width = width;
  char_height = height;
  // Units of 8 by 16, for example, give a view 528 wide and 640 high; the corner stays at (5, 110)
  // whatever the font.
  default_view_rect = LayoutRect{5, 110, 66 * width, 40 * height};
}

void ensure_layout_units() {
  // Zero in either unit counts as not measured, and then both are replaced; two non-zero units,
  // measured or set explicitly, are kept along with default_view_rect.
  if (char_width != 0 && char_height != 0) return;
  int width = 0, height = 0;
  measure_system_font(&width, &height);
  set_layout_units(width, height);
}
