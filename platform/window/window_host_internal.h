// What the hosts' own test and tool code may ask of the window system: which host window shows a
// window, where a window's client pixels lie in it, and a reset for test isolation.
#pragma once

#include "platform/host/host.h"
#include "platform/window/window.h"

namespace platform {

// The host window that shows the window's top-level window; 0 before it was first shown.
HostWindowId host_window_of(const Window* window);

// Converts a point in the window's client coordinates to its top-level window's client
// coordinates (the back buffer's and the host window's pixels). False for a dead window.
bool to_top_level_client(const Window* window, int x, int y, PixelPoint* out);

// The top-level window's back buffer (what was drawn, presented or not); null for a dead window.
const Surface* back_buffer_of(const Window* window);

// Destroys every window (each gets its destroy message), empties the queue, forgets the focus,
// the capture and a pending quit. Classes stay registered. For tests that need a clean slate.
void reset_window_system();

}  // namespace platform
