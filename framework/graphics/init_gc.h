// Set-up of the device layer (stipples, colours, fonts, the GC, default state) and its release at exit.
#pragma once

// Runs once per process, before any view exists. Returns the result of its last step (-1).
int initGC();
// Frees the stipples, the fonts and the loaded colour names; the GC stays.
void release_graphics_resources();
