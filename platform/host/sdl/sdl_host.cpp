// The SDL host: one SDL window per top-level window, presented through its window surface with
// only the dirty rectangles converted, input turned into host events, presents paced to the
// display refresh.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/host_registry.h"
#include "platform/host/sdl/display_choice.h"
#include "platform/host/sdl/display_scale.h"
#include "platform/host/sdl/pixel_rows.h"
#include "platform/host/sdl/screen_extent.h"
#include "platform/host/sdl/sdl_host.h"
#include "platform/host/sdl/sdl_input.h"
#include "platform/host/sdl/x11_lost_display.h"
#include "platform/host/sdl/x11_stale_wakeups.h"
#include "platform/process/program_lines.h"
#include "platform/text/text_encoding.h"

namespace platform {
namespace {

// X11 window coordinates are 16-bit; keep well inside so nothing wraps.
constexpr int kMaxPosition = 30000;
// Used when the display reports no refresh rate (Xvfb reports 0) or an implausible one.
constexpr int kDefaultRefreshHz = 60;

struct SdlWindow {
  SDL_Window* window = nullptr;
  int x = 0, y = 0;                // outer position the window system asked for
  int client_width = 0, client_height = 0;  // the size the window system believes in
  bool visible = false;
  Uint64 interval_ticks = 0;       // one display refresh, in performance-counter ticks
  Uint64 present_due = 0;          // performance counter when the next present is due; 0: any time
};

std::optional<sdl::RowLayout> layout_of(Uint32 format) {
  switch (format) {
    case SDL_PIXELFORMAT_RGB888: return sdl::RowLayout::XRGB;
    case SDL_PIXELFORMAT_ARGB8888: return sdl::RowLayout::ARGB;
    case SDL_PIXELFORMAT_BGR888: return sdl::RowLayout::XBGR;
    case SDL_PIXELFORMAT_ABGR8888: return sdl::RowLayout::ABGR;
    default: return std::nullopt;
  }
}

int clamp_position(int v) { return std::clamp(v, -kMaxPosition, kMaxPosition); }
int clamp_side(int v) { return std::clamp(v, 1, kMaxSurfaceSide); }

class SdlHost final : public Host {
 public:
  SdlHost() {
    // Presenting through OpenGL repaints whole rows and costs milliseconds; the plain
    // framebuffer path updates exactly the rectangles we hand it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Ctrl+C in the terminal must end the program, not queue an event it may never read.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The first click on an inactive window is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The window system does its own capture between press and release.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Closing the last window is a request to that window; its procedure decides what follows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // An animation tool has no business keeping the screen saver away.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl::start_video_or_exit();
    const bool on_x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
    if (on_x11) {
      sdl::tolerate_stale_wakeups();
      sdl::end_process_when_display_lost(program_name().c_str(), sdl::x_display_name());
    }
    scale_ = sdl::display_scale(on_x11);
    SDL_StartTextInput();
    // SDL's own default pointer on X is none of its own: the window shows whatever the root
    // window shows (on a bare server the X-shaped one). Every class here asks for the arrow.
    set_pointer(PointerShape::Arrow);
    icon_pixels_ = sdl::application_icon();
    icon_ = SDL_CreateRGBSurfaceWithFormatFrom(icon_pixels_.row(0), icon_pixels_.width(),
                                               icon_pixels_.height(), 32, icon_pixels_.width() * 4,
                                               SDL_PIXELFORMAT_XBGR8888);
  }

  HostWindowId create_window(const char* title, int x, int y, int client_width, int client_height,
                             bool resizable) override {
    const std::string utf8 = sdl::title_to_utf8(title);
    const Uint32 flags = SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window = SDL_CreateWindow(utf8.c_str(), clamp_position(x * scale_), clamp_position(y * scale_),
                                          screen_side(client_width), screen_side(client_height), flags);
    if (window == nullptr) {
      program_error_line("cannot create the window \"" + utf8 + "\": " + SDL_GetError());
      return 0;
    }
    if (icon_ != nullptr) SDL_SetWindowIcon(window, icon_);
    const HostWindowId id = SDL_GetWindowID(window);
    SdlWindow& w = windows_[id];
    w.window = window;
    w.x = x;
    w.y = y;
    w.client_width = client_width;
    w.client_height = client_height;
    return id;
  }

  void destroy_window(HostWindowId id) override {
    SdlWindow* w = find(id);
    if (w == nullptr) return;
    SDL_DestroyWindow(w->window);
    windows_.erase(id);
    if (keyboard_ == id) keyboard_ = 0;
    std::erase_if(pending_, [id](const HostEvent& e) { return e.window == id; });
  }

  void show_window(HostWindowId id, bool visible) override {
    SdlWindow* w = find(id);
    if (w == nullptr || w->visible == visible) return;
    w->visible = visible;
    if (!visible) {
      SDL_HideWindow(w->window);
      return;
    }
    SDL_ShowWindow(w->window);
    w->interval_ticks = refresh_interval(w->window);
    place(*w);
    if (keyboard_ == id) SDL_SetWindowInputFocus(w->window);
  }

  void move_window(HostWindowId id, int x, int y, int client_width, int client_height) override {
    SdlWindow* w = find(id);
    if (w == nullptr) return;
    w->x = x;
    w->y = y;
    if (client_width != w->client_width || client_height != w->client_height) {
      w->client_width = client_width;
      w->client_height = client_height;
      SDL_SetWindowSize(w->window, screen_side(client_width), screen_side(client_height));
    }
    place(*w);
    w->interval_ticks = refresh_interval(w->window);
  }

  void set_title(HostWindowId id, const char* title) override {
    if (SdlWindow* w = find(id)) SDL_SetWindowTitle(w->window, sdl::title_to_utf8(title).c_str());
  }

  void take_keyboard(HostWindowId id) override {
    SdlWindow* w = find(id);
    if (w == nullptr) return;
    keyboard_ = id;
    // A hidden window cannot hold the keyboard; showing it hands the keyboard over then.
    if (w->visible) SDL_SetWindowInputFocus(w->window);
  }

  void set_pointer(PointerShape shape) override {
    if (shape == PointerShape::Hidden) {
      SDL_ShowCursor(SDL_DISABLE);
      return;
    }
    SDL_Cursor*& cursor = shape == PointerShape::IBeam ? ibeam_cursor_ : arrow_cursor_;
    if (cursor == nullptr) {
      cursor = SDL_CreateSystemCursor(shape == PointerShape::IBeam ? SDL_SYSTEM_CURSOR_IBEAM
                                                                   : SDL_SYSTEM_CURSOR_ARROW);
    }
    // Without the shape the display still shows a pointer: the one it had.
    if (cursor != nullptr) SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
  }

  void present(HostWindowId id, const Surface& back_buffer, const PixelRect* rects, int count) override {
    SdlWindow* w = find(id);
    if (w == nullptr || !w->visible || rects == nullptr || count <= 0) return;
    wait_for_refresh(*w);
    if (!draw(*w, back_buffer, rects, count)) {
      // The surface went stale (the window was resized since we last looked): the next call
      // makes a new one, which holds nothing yet, so it gets the whole back buffer.
      const PixelRect all = back_buffer.bounds();
      draw(*w, back_buffer, &all, 1);
    }
  }

  bool next_event(HostEvent& out, int wait_ms) override {
    if (pending_.empty()) {
      const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(wait_ms, 0));
      SDL_Event e;
      // Take what SDL already has; wait only when there is nothing, and only until the deadline
      // (an event we ignore does not end the wait).
      for (;;) {
        const Uint64 now = SDL_GetTicks64();
        const int remaining = now < deadline ? static_cast<int>(deadline - now) : 0;
        const int got = remaining > 0 ? SDL_WaitEventTimeout(&e, remaining) : SDL_PollEvent(&e);
        if (got == 0) break;
        translate(e);
        if (!pending_.empty()) break;
      }
    }
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
  }

  void sleep_ms(int milliseconds) override {
    if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
  }

  // From the performance counter, which the presents are paced on too. Not SDL_GetTicks64: in
  // the part of every second where the monotonic clock's nanoseconds are below those of its
  // start, it reads a millisecond ahead, so that a wait measured on it from there ends a
  // millisecond before its time by the real clock.
  std::uint64_t now_ms() override { return now_us() / 1000; }
  std::uint64_t now_us() override {
    const Uint64 ticks = SDL_GetPerformanceCounter();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    return ticks / frequency * 1000000 + ticks % frequency * 1000000 / frequency;
  }

  int refresh_interval_us() override {
    // The fastest display a shown window is on: presents there are paced to it.
    Uint64 ticks = 0;
    for (const auto& [id, w] : windows_) {
      if (w.visible && w.interval_ticks != 0 && (ticks == 0 || w.interval_ticks < ticks)) ticks = w.interval_ticks;
    }
    if (ticks == 0) return 1000000 / kDefaultRefreshHz;
    return static_cast<int>(ticks * 1000000 / SDL_GetPerformanceFrequency());
  }

  bool screen_size(int* width, int* height) override {
    const sdl::ScreenExtent screens = sdl::screens_extent();
    if (screens.width <= 1 || screens.height <= 1) return false;
    *width = screens.width / scale_;
    *height = screens.height / scale_;
    return true;
  }

  void set_pacing(bool enabled) { pacing_ = enabled; }

 private:
  SdlWindow* find(HostWindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  HostWindowId own_id(Uint32 sdl_window_id) { return find(sdl_window_id) != nullptr ? sdl_window_id : 0; }

  static Uint64 refresh_interval(SDL_Window* window) {
    int hz = kDefaultRefreshHz;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20 &&
        mode.refresh_rate <= 1000) {
      hz = mode.refresh_rate;
    }
    return SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
  }

  // Without a window manager SDL's position is the client's top-left, which is then the outer
  // top-left too; with one, the frame sits above and left of the client.
  void place(SdlWindow& w) {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) != 0) top = left = 0;
    SDL_SetWindowPosition(w.window, clamp_position(w.x * scale_ + left), clamp_position(w.y * scale_ + top));
  }

  // Presents keep to a clock of refreshes rather than to a refresh after the previous present:
  // a present that came late (the program was busy, the X server slow) then leaves the next one
  // its due time, and the window still gets a present in every refresh instead of losing one
  // now and then. One that is a whole refresh or more behind starts the clock again.
  void wait_for_refresh(SdlWindow& w) {
    if (!pacing_ || w.interval_ticks == 0) return;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (w.present_due == 0 || now >= w.present_due + w.interval_ticks) {
      w.present_due = now + w.interval_ticks;
      return;
    }
    if (now < w.present_due) {
      const Uint64 frequency = SDL_GetPerformanceFrequency();
      // Rounded up, so a present never comes before its time. Finer than SDL_Delay's
      // milliseconds: whole milliseconds would cost the fastest animation a frame in thirty.
      const Uint64 wait_us =
          std::min<Uint64>(((w.present_due - now) * 1000000 + frequency - 1) / frequency, 1000000);
      std::this_thread::sleep_for(std::chrono::microseconds(wait_us));
    }
    w.present_due += w.interval_ticks;
  }

  // Converts the rectangles into the window surface and shows them. False when SDL says the
  // surface no longer fits the window.
  bool draw(SdlWindow& w, const Surface& back_buffer, const PixelRect* rects, int count) {
    SDL_Surface* surface = SDL_GetWindowSurface(w.window);
    if (surface == nullptr) return true;  // nothing to draw on; the next expose repaints
    const PixelRect limit = {0, 0, std::min(back_buffer.width(), surface->w / scale_),
                             std::min(back_buffer.height(), surface->h / scale_)};
    update_rects_.clear();
    for (int i = 0; i < count; ++i) {
      const PixelRect r = intersect_rects(rects[i], limit);
      if (!r.empty()) update_rects_.push_back({r.left, r.top, r.width(), r.height()});
    }
    if (update_rects_.empty()) return true;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
    const std::optional<sdl::RowLayout> layout = layout_of(surface->format->format);
    auto* base = static_cast<unsigned char*>(surface->pixels);
    for (SDL_Rect& r : update_rects_) {
      if (scale_ > 1) {
        draw_enlarged(surface, layout, back_buffer, r);
        r = {r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
      } else if (layout) {
        for (int y = r.y; y < r.y + r.h; ++y) {
          auto* dst = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch) + r.x;
          sdl::convert_row(*layout, back_buffer.row(y) + r.x, dst, r.w);
        }
      } else {
        // Uncommon display formats: SDL's general converter, slower but correct.
        const int bpp = surface->format->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_XBGR8888, back_buffer.row(r.y) + r.x,
                          back_buffer.width() * 4, surface->format->format,
                          base + static_cast<std::ptrdiff_t>(r.y) * surface->pitch + r.x * bpp,
                          surface->pitch);
      }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurfaceRects(w.window, update_rects_.data(),
                                        static_cast<int>(update_rects_.size())) == 0;
  }

  // At scale k every back-buffer pixel of r becomes a k x k block: each row is converted once,
  // widened, and written to k rows of the window surface.
  void draw_enlarged(SDL_Surface* surface, const std::optional<sdl::RowLayout>& layout, const Surface& back_buffer,
                     const SDL_Rect& r) {
    const int bpp = surface->format->BytesPerPixel;
    converted_.resize(static_cast<std::size_t>(r.w) * bpp);
    widened_.resize(static_cast<std::size_t>(r.w) * bpp * scale_);
    auto* base = static_cast<unsigned char*>(surface->pixels);
    for (int y = r.y; y < r.y + r.h; ++y) {
      if (layout) {
        sdl::convert_row(*layout, back_buffer.row(y) + r.x, reinterpret_cast<std::uint32_t*>(converted_.data()), r.w);
      } else {
        SDL_ConvertPixels(r.w, 1, SDL_PIXELFORMAT_XBGR8888, back_buffer.row(y) + r.x, back_buffer.width() * 4,
                          surface->format->format, converted_.data(), r.w * bpp);
      }
      unsigned char* out = widened_.data();
      for (int x = 0; x < r.w; ++x) {
        for (int k = 0; k < scale_; ++k, out += bpp) std::memcpy(out, converted_.data() + x * bpp, bpp);
      }
      for (int k = 0; k < scale_; ++k) {
        unsigned char* dst = base + static_cast<std::ptrdiff_t>(y * scale_ + k) * surface->pitch +
                             static_cast<std::ptrdiff_t>(r.x) * scale_ * bpp;
        std::memcpy(dst, widened_.data(), widened_.size());
      }
    }
  }

  void push(HostEvent e) { pending_.push_back(e); }

  void push_typed(HostWindowId window, char32_t character) {
    HostEvent e;
    e.window = window;
    e.key = sdl::key_code_of_character(character);
    e.character = character;
    e.type = HostEventType::KeyDown;
    push(e);
    e.type = HostEventType::KeyUp;
    push(e);
  }

  void translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const HostWindowId id = own_id(e.button.windowID);
        if (id == 0) return;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          // Without a window manager nobody else moves the keyboard to the clicked window.
          SDL_Window* window = find(id)->window;
          SDL_RaiseWindow(window);
          SDL_SetWindowInputFocus(window);
          keyboard_ = id;
        }
        HostEvent h;
        h.type = e.type == SDL_MOUSEBUTTONDOWN ? HostEventType::MouseDown : HostEventType::MouseUp;
        h.window = id;
        h.x = logical(e.button.x);
        h.y = logical(e.button.y);
        h.button = e.button.button;
        // SDL counts on (3 for a triple click); a third click starts a new pair, as on the
        // classic desktop.
        h.clicks = (e.button.clicks >= 2 && e.button.clicks % 2 == 0) ? 2 : 1;
        push(h);
        return;
      }
      case SDL_MOUSEMOTION: {
        HostEvent h;
        h.type = HostEventType::MouseMove;
        h.window = own_id(e.motion.windowID);
        h.x = logical(e.motion.x);
        h.y = logical(e.motion.y);
        if (h.window != 0) push(h);
        return;
      }
      case SDL_MOUSEWHEEL: {
        HostEvent h;
        h.type = HostEventType::MouseWheel;
        h.window = own_id(e.wheel.windowID);
        h.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
#if SDL_VERSION_ATLEAST(2, 26, 0)
        h.x = logical(e.wheel.mouseX);
        h.y = logical(e.wheel.mouseY);
#else
        SDL_GetMouseState(&h.x, &h.y);
        h.x = logical(h.x);
        h.y = logical(h.y);
#endif
        if (h.window != 0 && h.wheel != 0) push(h);
        return;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        HostEvent h;
        h.type = e.type == SDL_KEYDOWN ? HostEventType::KeyDown : HostEventType::KeyUp;
        h.window = keyboard_window(e.key.windowID);
        h.key = sdl::key_code_of(e.key.keysym.sym);
        if (e.type == SDL_KEYUP) {
          push(h);
          return;
        }
        h.character = sdl::character_of_key(e.key.keysym.sym, e.key.keysym.mod);
        std::vector<char32_t> rest;
        // SDL queues the text a key types straight after the key's press: take it with the key,
        // so that the key and its character arrive as one.
        SDL_Event next;
        if (h.character == 0 && sdl::key_types_text(e.key.keysym.scancode) &&
            SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT &&
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) == 1) {
          rest = sdl::decode_utf8(next.text.text);
          if (!rest.empty()) {
            if (typable_character(rest.front())) h.character = rest.front();
            rest.erase(rest.begin());
          }
        }
        push(h);
        for (const char32_t c : rest) {
          if (typable_character(c)) push_typed(h.window, c);
        }
        return;
      }
      case SDL_TEXTINPUT: {
        // Text with no key press before it: a key the keyboard map does not know (a program
        // like xdotool maps such keys on the fly) or an input method. Each character becomes
        // a key press carrying it. Characters beyond Latin-1 are dropped unless the program
        // reads UTF-8.
        const HostWindowId id = keyboard_window(e.text.windowID);
        for (const char32_t c : sdl::decode_utf8(e.text.text)) {
          if (typable_character(c)) push_typed(id, c);
        }
        return;
      }
      case SDL_WINDOWEVENT:
        translate_window_event(e.window);
        return;
      case SDL_QUIT: {
        HostEvent h;
        h.type = HostEventType::Quit;
        push(h);
        return;
      }
      default:
        return;
    }
  }

  // Screen pixels of a window to its client pixels; a point left of or above the window (the
  // mouse held down and dragged out) stays left of or above it.
  int logical(int screen) const { return screen >= 0 ? screen / scale_ : -((-screen + scale_ - 1) / scale_); }
  // A client side in screen pixels.
  int screen_side(int client) const { return clamp_side(std::min(client, kMaxSurfaceSide) * scale_); }

  HostWindowId keyboard_window(Uint32 sdl_window_id) {
    const HostWindowId id = own_id(sdl_window_id);
    return id != 0 ? id : keyboard_;
  }

  void translate_window_event(const SDL_WindowEvent& e) {
    const HostWindowId id = own_id(e.windowID);
    if (id == 0) return;
    SdlWindow& w = *find(id);
    HostEvent h;
    h.window = id;
    switch (e.event) {
      case SDL_WINDOWEVENT_CLOSE:
        h.type = HostEventType::CloseRequest;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        // The window system keeps no copy on the screen: whatever was there is gone.
        h.type = HostEventType::Expose;
        break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // Our own resizes come back as events too, possibly after a later resize of ours:
        // only a size that differs from the one we asked for is news.
        int width = 0, height = 0;
        SDL_GetWindowSize(w.window, &width, &height);
        // Nothing beyond the screens can be seen, and every pixel of a view's window costs
        // memory four times over (its back buffer, the view's picture, the history's copy of
        // what it shows, the window surface; five while recording): a window made larger from
        // outside is given back the screens' size.
        const sdl::ScreenExtent screens = sdl::screens_extent();
        if (width > screens.width || height > screens.height) {
          width = std::min(width, screens.width);
          height = std::min(height, screens.height);
          SDL_SetWindowSize(w.window, width, height);
        }
        if (width == screen_side(w.client_width) && height == screen_side(w.client_height)) return;
        w.client_width = std::max(1, width / scale_);
        w.client_height = std::max(1, height / scale_);
        h.type = HostEventType::Resize;
        h.width = w.client_width;
        h.height = w.client_height;
        break;
      }
      case SDL_WINDOWEVENT_MOVED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        w.interval_ticks = refresh_interval(w.window);
        return;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        h.type = HostEventType::FocusGained;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        h.type = HostEventType::FocusLost;
        break;
      default:
        return;
    }
    push(h);
  }

  std::map<HostWindowId, SdlWindow> windows_;
  std::deque<HostEvent> pending_;
  std::vector<SDL_Rect> update_rects_;
  int scale_ = 1;  // every client pixel is shown as a scale_ x scale_ block of screen pixels
  std::vector<unsigned char> converted_, widened_;  // one row, while enlarging
  HostWindowId keyboard_ = 0;
  bool pacing_ = true;
  Surface icon_pixels_{0, 0};
  SDL_Surface* icon_ = nullptr;
  SDL_Cursor* arrow_cursor_ = nullptr;  // made on first use
  SDL_Cursor* ibeam_cursor_ = nullptr;
};

SdlHost& the_sdl_host() {
  // Never destroyed, so SDL is never shut down: the display goes when the process does. Shutting
  // it down at exit would close the connection SDL wakes its event wait over, and closing reads
  // the errors still pending there with Xlib's default handler, which ends the process with exit
  // code 1. Such an error is due whenever a wakeup named a window destroyed just after (a click
  // on Quit wakes the wait, then the windows go): a clean quit could end with exit code 1.
  static SdlHost* const the_host = new SdlHost;
  return *the_host;
}

}  // namespace

Host& sdl_host_instance() { return the_sdl_host(); }

namespace sdl {

void set_frame_pacing(bool enabled) { the_sdl_host().set_pacing(enabled); }

}  // namespace sdl
}  // namespace platform
