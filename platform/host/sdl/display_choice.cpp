// Choosing the video driver from the environment, retrying a local X server that is resetting
// (and never one that refused the connection), and the no-display messages.
#include "platform/host/sdl/display_choice.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/sdl/caught_standard_error.h"
#include "platform/process/program_lines.h"

namespace platform::sdl {
namespace {

// An X server resets when its last client leaves, and connections made meanwhile are closed
// at once (about one in ten while another client comes and goes). A server whose socket is
// there is given this long to come back.
constexpr Uint32 kResettingServerGraceMs = 1000;
constexpr Uint32 kRetryEveryMs = 20;

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? value : nullptr;
}

[[noreturn]] void fail(const std::string& line) {
  program_error_line(line);
  std::exit(1);
}

std::string quoted(const char* text) { return std::string("\"") + text + "\""; }

// Whether a local X server's socket exists for this display name (":N", ":N.S", "unix:N").
bool local_x_server_socket_exists(const char* display) {
  const char* colon = std::strrchr(display, ':');
  if (colon == nullptr) return false;
  const std::string host(display, static_cast<std::size_t>(colon - display));
  if (!host.empty() && host != "unix") return false;
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(colon + 1, &end, 10);
  if (end == colon + 1 || errno != 0 || number < 0 || (*end != 0 && *end != '.')) return false;
  struct stat info{};
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  return ::stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

// What an X server's refusal comes to. Its reasons for a missing or a wrong cookie, or for a
// host it does not let in, all mean one thing to the person; any other reason is the server's
// first line, with what is not printable left out.
std::string refusal_reason(const std::string& said) {
  std::string lower;
  for (const char c : said) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* sign : {"authoriz", "cookie", "protocol specified"}) {
    if (lower.find(sign) != std::string::npos) return "authorization required";
  }
  std::string line;
  for (const char c : said) {
    if (c == '\n') break;
    if (c >= 0x20 && c < 0x7F) line += c;
  }
  return line.empty() ? "no reason given" : line;
}

bool shows_no_windows(const char* driver) {
  return driver == nullptr || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

}  // namespace

void start_video_or_exit() {
  const char* chosen = variable("SDL_VIDEODRIVER");
  const char* display = variable("DISPLAY");
  const char* wayland = variable("WAYLAND_DISPLAY");
  if (chosen == nullptr) {
    // Left to itself SDL would go on to drivers that show nothing (offscreen), printing
    // complaints of the ones it tries on the way; name the one that fits instead.
    if (display != nullptr) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    } else if (wayland != nullptr) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    } else {
      fail("no display to show the windows on: the DISPLAY variable is not set");
    }
  }

  const bool may_be_resetting = chosen == nullptr && display != nullptr && local_x_server_socket_exists(display);
  const bool on_x11 = display != nullptr && (chosen == nullptr || std::strcmp(chosen, "x11") == 0);
  const Uint32 give_up_at = SDL_GetTicks() + kResettingServerGraceMs;
  for (;;) {
    // The X library writes a server's refusal to standard error itself, on every attempt: kept
    // instead, it becomes the one line below, or is passed on when the display opens after all.
    int status = 0;
    const std::string said = on_x11 ? with_standard_error_caught([&status] { status = SDL_Init(SDL_INIT_VIDEO); })
                                    : (status = SDL_Init(SDL_INIT_VIDEO), std::string());
    if (status == 0) {
      if (!said.empty()) std::fwrite(said.data(), 1, said.size(), stderr);
      break;
    }
    // A server that answered and refused says why; asking again would only be refused again.
    if (on_x11 && !said.empty()) fail("the display " + quoted(display) + " refused the connection: " + refusal_reason(said));
    if (!may_be_resetting || SDL_TICKS_PASSED(SDL_GetTicks(), give_up_at)) {
      if (chosen != nullptr) {
        fail("cannot start the video driver " + quoted(chosen) + " named by the SDL_VIDEODRIVER variable: " +
             SDL_GetError());
      }
      if (display != nullptr) fail("cannot open the display " + quoted(display) + " named by the DISPLAY variable");
      fail("cannot open the Wayland display " + quoted(wayland) + " named by the WAYLAND_DISPLAY variable");
    }
    SDL_Delay(kRetryEveryMs);
  }

  const char* driver = SDL_GetCurrentVideoDriver();
  if (shows_no_windows(driver)) {
    // Running on such a driver would leave the user with an invisible program waiting for
    // input that cannot come.
    fail("the video driver " + quoted(driver != nullptr ? driver : "?") +
         " named by the SDL_VIDEODRIVER variable shows no windows");
  }
}

const char* x_display_name() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return "";
  const char* display = variable("DISPLAY");
  return display != nullptr ? display : "";
}

}  // namespace platform::sdl
