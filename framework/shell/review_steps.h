// Stepping from the keyboard through the animation and through what the views have shown: Step,
// step back, first and newest frame, queued one per press; and how pump_messages holds on, or
// plays on from, a past frame.
#pragma once

enum class StepCommand { Forward, Back, First, Newest };

// A key press: done at once when nothing waits before it (no step of the Step button and no
// earlier press still to be drawn), else queued behind what does. Forward at the live frame is
// the Step button's step; Back and First pause a running animation first.
void press_step_command(StepCommand command);
int queued_step_commands();
void clear_step_commands();

// Presses a panel button as a click does (captions follow); without a panel, makes the state
// change the button would (Start/Pause, Step, Quit).
void press_panel_button(int id);

// For pump_messages when no message is pending: does one piece of waiting work, the next queued
// press, a Step button press while a past frame shows, or one frame of playing the history on
// after Run. True when it did something and pump_messages goes on holding.
bool run_review_work();
