// Forward declarations of the platform's classes, for headers that only pass them by pointer.
#pragma once

namespace platform {
class Font;
struct FontRequest;
class Window;  // opaque; a Window* is the handle
}  // namespace platform
