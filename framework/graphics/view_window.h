// The view window: a top-level window with a drawing area child, into which a View copies its
// frames, and a strip of nine buttons (pan, zoom, debug trace, refresh, close).
#pragma once

#include "framework/framework_fwd.h"
#include "framework/graphics/drawable.h"
#include "framework/shell/layout_units.h"
#include "platform/window/window.h"

// The drawing child. Adds nothing to a WindowDrawable; its procedure passes mouse presses to
// the view's click handling and never erases the background.
class DrawingArea : public WindowDrawable {};

// Control ids of the buttons and the drawing area.
enum : int {
  VIEW_BUTTON_LEFT = 0,
  VIEW_BUTTON_RIGHT = 1,
  VIEW_BUTTON_DOWN = 2,
  VIEW_BUTTON_UP = 3,
  VIEW_BUTTON_IN = 4,
  VIEW_BUTTON_OUT = 5,
  VIEW_BUTTON_DEBUG = 6,
  VIEW_BUTTON_REFRESH = 7,
  VIEW_BUTTON_CLOSE = 8,
  VIEW_DRAWING_AREA = 9,
};

class ViewWindow : public WindowDrawable {
 public:
  ViewWindow() = default;
  // Destroys the drawing child's window, then its own.
  ~ViewWindow() override;
  // Holds the top-level window without its drawing context: nothing is drawn into the
  // top-level window itself, every frame goes to the drawing area.
  platform::Window* attachWindow(platform::Window* window) override;

  DrawingArea drawingArea;
  View* view = nullptr;
  platform::Window* navigationButtons[6] = {};
  platform::Window* commandButtons[3] = {};
};

// Where control id 0..9 (buttons, then the drawing area) goes in a client area of width x
// height, with the current char_width/char_height.
LayoutRect view_window_layout(int control, int clientWidth, int clientHeight);

// Registers the "ViewWindow" and "DrawingArea" classes; does nothing the second time.
void register_view_window_classes();

// Makes, shows and attaches the window of a view (View::Open calls it): default_view_rect, or
// the view's requested pixel size as the window's outer size.
ViewWindow* createViewWindow(View* view, const char* title);
// The first view window made, and where its drawing area's client pixels lie in the view
// window's client area (the pixels its host window shows). False while there is none.
bool find_view_picture(platform::Window** view_window, platform::PixelRect* area);

// Hides the view of the window (installed as the run-control view_close_hook).
void hideViewWindow(ViewWindow* viewWindow);

platform::MessageParam view_window_proc(platform::Window* window, unsigned message,
                                        platform::MessageParam wparam, platform::MessageParam lparam);
platform::MessageParam drawing_area_proc(platform::Window* window, unsigned message,
                                         platform::MessageParam wparam, platform::MessageParam lparam);
