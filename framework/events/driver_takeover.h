// A driver of the framework's own in the program's place: the program's main routine runs as it
// always does up to its first registration or send, and there, on the program's own animator,
// the framework's driver takes over and never gives control back. So the framework finds the
// program's animator without the program saying which it is.
#pragma once

#include <vector>

#include "framework/framework_fwd.h"

using TakeoverDriver = void (*)(AlgoAnimator& animator);

// Arms the takeover: the next registration or send of any animator runs driver on that
// animator instead. Once only; null disarms it.
void take_over_driver(TakeoverDriver driver);

// Every animator that exists now, in the order they were made.
const std::vector<AlgoAnimator*>& existing_animators();

// For AlgoAnimator: its construction and destruction, and the start of each registration and
// send, where an armed takeover happens.
void animator_made(AlgoAnimator* animator);
void animator_gone(AlgoAnimator* animator);
void driver_call(AlgoAnimator& animator);
