// Everything a Lumeq program is written with, in one include: #include <lumeq/lumeq.h>.
//
//   events      AlgoEvent, AlgoAnimator (Register, Send, HandleAlgoEvt)
//   views       View (Open, Animate, PumpEvents), Location, the PART_ points
//   objects     Circle, Line, Rectangle, Text, Set, AnimObject (Originate, Program, Delete ...)
//   Actions     Action and its typed constructors (Action::Move, Action::Color ...), the
//               transforms, and their value forms (lumeq::Reverse, lumeq::Locate ...)
//   text        use_utf8_text (texts read as UTF-8 rather than Latin-1)
//   console     console_print, console_scan, console_read_line, scan_int_line,
//               scan_location_line, program_exit
//   the program int program_main(int argc, char** argv), which the program defines
//
// The headers it includes can be included one by one as well ("framework/core/view.h").
#pragma once

#include "framework/core/action.h"
#include "framework/core/anim_object.h"
#include "framework/core/location.h"
#include "framework/core/values.h"
#include "framework/core/view.h"
#include "framework/events/algo_animator.h"
#include "framework/events/algo_event.h"
#include "framework/graphics/fonts.h"
#include "framework/objects/circle.h"
#include "framework/objects/line.h"
#include "framework/objects/rectangle.h"
#include "framework/objects/set.h"
#include "framework/objects/text.h"
#include "framework/shell/line_scan.h"
#include "framework/shell/print.h"
#include "framework/shell/program_main.h"
