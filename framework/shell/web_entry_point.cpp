// The process entry point of the web build: the page's input typed into the console, the run
// started at once when the page asks, and the final picture handed to the page once the program
// only waits; then the same start-up as on the desktop.
#include <string>
#include <vector>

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
  if (platform::web::page_flag("dump")) watch_run_end(publish_view_picture);
  // Started at once, as --start does on the desktop.
  std::vector<char*> args(argv, argv + argc);
  static char start_option[] = "--start";
  if (platform::web::page_flag("autostart")) args.insert(args.begin() + (argc > 0 ? 1 : 0), start_option);
  args.push_back(nullptr);
  return run_startup(static_cast<int>(args.size()) - 1, args.data());
}
