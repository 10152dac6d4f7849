// One-time set-up of the device layer and the release of its resources at exit.
#include "framework/graphics/init_gc.h"

#include "framework/core/code_registries.h"
#include "framework/graphics/colors.h"
#include "framework/graphics/fonts.h"
#include "framework/graphics/gc.h"
#include "framework/graphics/graphics_messages.h"
#include "framework/graphics/graphics_state.h"
#include "framework/graphics/styles.h"
#include "framework/shell/print.h"
#include "platform/text/font.h"

int initGC() {
  create_stipples();

  // The basic colours take indices 0 to 7 in this order in every program.
  reset_loaded_colors();
  static const char* const kBasic[] = {"white", "yellow", "green", "blue", "orange", "red", "maroon", "black"};
  for (const char* name : kBasic) load_color(name);

  empty_font_table();

  // The GC lives until the process ends. Running the set-up again (as tests do) starts the same
  // GC over from its creation values rather than leaving the old one behind.
  GC* gc = currentGC();
  if (gc != nullptr) {
    *gc = GC{};
    gc->font = &platform::system_font();
  } else {
    gc = createGC();
    if (gc == nullptr) {
      graphics_error("initGC", "unable to create GC");
      program_exit(1);
    }
    install_current_gc(gc);
  }
  gcSetBackground(gc, 0xFFFFFF);

  seed_color_code_registry();

  reset_style_selection();
  reset_font_selection();
  set_font(load_font(""));
  fill_style(FILL_STYLE_SOLID);
  set_color(COLOR_BLACK);
  return line_style(0);
}

void release_graphics_resources() {
  release_stipples();
  release_fonts();
  release_loaded_colors();
  // The GC outlives the fonts; leave it on one that still exists.
  if (GC* gc = currentGC()) gc->font = &platform::system_font();
}
