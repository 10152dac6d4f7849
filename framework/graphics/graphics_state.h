// Set-up and release hooks that tie the device layer's modules to initGC and the release at exit.
#pragma once

#include "framework/framework_fwd.h"

void install_current_gc(GC* gc);  // the GC that currentGC() returns

void reset_loaded_colors();    // empty table, every value slot -1, no current colour
void release_loaded_colors();  // frees the names; indices keep their values

void create_stipples();
void release_stipples();
void reset_style_selection();  // current line and fill style -1

void empty_font_table();
void release_fonts();
void reset_font_selection();  // current font -1
