// The two process-wide registries that let a colour name or a text travel inside the dx of an
// Action offset as a number, and turn that number back into the colour index or the text.
#pragma once

// How far apart consecutive codes lie; each new entry takes its counter's value and the
// counter then grows by this step.
inline constexpr double CODE_STEP = 0.001;

// Two codes name the same entry when they differ by less than this: half the step leaves
// room for the rounding that Action arithmetic may add.
inline constexpr double CODE_MATCH_TOLERANCE = 0.0001;

// Longest name a registry stores; longer names are cut to this many characters, both when
// they are entered and when they are looked up, so a long name always finds its own entry.
inline constexpr int CODE_NAME_MAX = 127;

struct ColorCodeEntry {
  char name[CODE_NAME_MAX + 1];  // exactly as passed (cut to CODE_NAME_MAX), compared with strcmp
  int colorIndex;                // what load_color answered when the entry was made
  double code;                   // the number COLOR offsets carry in dx
  ColorCodeEntry* next;
};

struct TextCodeEntry {
  char text[CODE_NAME_MAX + 1];
  double code;  // the number ALTER offsets carry in dx
  TextCodeEntry* next;
};

// Heads of the two lists. New entries go at the head; entries are never removed, so pointers
// to them stay valid for the whole run. Read them through the lookups below, which make sure
// the colour registry holds its two fixed entries before the first search.
extern ColorCodeEntry* ColorCodeRegistry;
extern TextCodeEntry* TextCodeRegistry;

// The codes the next new entries will take: 0.002 and 0.001 at start-up.
extern double next_color_code;
extern double next_text_code;

// Enters "white" (index 0, code 0.001) and then "black" (index 7, code 0.0), so that "black"
// is at the head. initGC calls it; it runs once however often it is called, and every colour
// lookup calls it first, so black and white keep their codes even when a COLOR Action is made
// before initGC.
void seed_color_code_registry();

// First entry with exactly this name, or null. A null name finds nothing.
const ColorCodeEntry* find_color_code_by_name(const char* name);
const TextCodeEntry* find_text_code_by_name(const char* text);

// First entry, from the head, whose code differs from `code` by less than
// CODE_MATCH_TOLERANCE, or null. A NaN code finds nothing.
const ColorCodeEntry* find_color_code_by_code(double code);
const TextCodeEntry* find_text_code_by_code(double code);

// The code of `name`, entering it first when it is new: a new colour takes next_color_code and
// the index load_color(name) gives, and the counter grows by CODE_STEP. A colour is therefore
// loaded only the first time its name is used. A null name is taken as the empty name.
double enter_color_code(const char* name);
double enter_text_code(const char* text);

// For tests that need the registries as a program starts: empty, unseeded, the counters at
// 0.002 and 0.001. The entries made so far are kept (pointers into them stay valid) but are
// no longer found. A program never calls it: its registries only grow.
void reset_code_registries();
