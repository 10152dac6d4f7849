// The process entry point of the web build: the page's input typed into the console, the run
// started at once when the page asks, and the final picture handed to the page; then the same
// start-up as on the desktop.
#include <string>

#include "framework/graphics/view_window.h"
#include "framework/shell/print.h"
#include "framework/shell/run_watch.h"
#include "framework/shell/startup.h"
#include "platform/host/web/web_host.h"

namespace {

void publish_view_picture() {
  platform::Window* view_window = nullptr;
  platform::PixelRect area;
  if (find_view_picture(&view_window, &area)) {
    platform::web::publish_picture(view_window, area);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The console reads the page's input line by line, as the desktop reads an input file; the
  // page has no standard input to fall back on.
  static const std::string input = platform::web::page_input();
  if (input.empty()) console_set_input_keyboard();
  else console_set_input_text(input.c_str());
  watch_run(platform::web::page_flag("autostart"),
            platform::web::page_flag("dump") ? publish_view_picture : nullptr);
  return run_startup(argc, argv);
}
