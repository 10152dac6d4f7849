// The desktop's final picture of a whole run, which the web page's must equal pixel for pixel:
// the program runs on the headless host from an input file, started at once, and when it has
// entered its endless "WAIT" the view's drawing area is written as a PNG.
//
// Usage: desktop_picture_PROGRAM INPUT_FILE OUTPUT_PNG
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/graphics/view_window.h"
#include "framework/shell/print.h"
#include "framework/shell/run_watch.h"
#include "framework/shell/startup.h"
#include "platform/host/headless/headless_host.h"
#include "platform/raster/png_io.h"

namespace {

std::string output_path;

void write_picture() {
  platform::Window* view_window = nullptr;
  platform::PixelRect area;
  if (!find_view_picture(&view_window, &area)) {
    std::fprintf(stderr, "desktop_picture: the program opened no view\n");
    std::exit(1);
  }
  const platform::Surface shown = platform::headless::pixels(view_window);
  platform::Surface picture(area.width(), area.height());
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) picture.set_pixel(x, y, shown.pixel(area.left + x, area.top + y));
  }
  if (!platform::write_png(output_path, picture)) {
    std::fprintf(stderr, "desktop_picture: cannot write %s\n", output_path.c_str());
    std::exit(1);
  }
  std::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s INPUT_FILE OUTPUT_PNG\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  static const std::string input = text.str();
  output_path = argv[2];
  console_set_input_text(input.c_str());
  watch_run(true, write_picture);
  run_startup(0, nullptr);
  std::fprintf(stderr, "%s: the program ended before its final picture\n", argv[0]);
  return 1;
}
