// The view window and its drawing area: creation, layout, the nine buttons, and passing
// paints, resizes, closes and clicks on to the View.
#include "framework/graphics/view_window.h"

#include "framework/core/frame_history.h"
#include "framework/core/view.h"
#include "framework/shell/layout_units.h"
#include "framework/shell/run_control.h"

namespace {

// Indexed by control id, so the order must match the VIEW_BUTTON_ values: 0 to 5 are the
// navigation buttons, 6 to 8 the command buttons.
const char* const kButtonLabels[9] = {"L",  "R",     "D",       "U",    "In",
                                      "Out", "Debug", "Refresh", "Close"};

// The zoom factor of "In" (and its inverse for "Out").
constexpr double kZoom = 0.8;

// Reads back the pointer that MSG_CREATE stores as its last step. Messages can arrive before that,
// so the callers test the result for null.
ViewWindow* view_window_of(platform::Window* window) {
  return window != nullptr ? reinterpret_cast<ViewWindow*>(platform::user_data(window)) : nullptr;
}

// Pans or zooms by replacing the view's world window. A pan shifts both edges by a fifth of the
// extent and keeps the size: with x from 0 to 100, Right gives 20 to 120. Ids other than the six
// navigation buttons change nothing.
void navigate(View* view, int id) {
  double llx = 0, lly = 0, urx = 0, ury = 0;
  view->GetWorldWindow(&llx, &lly, &urx, &ury);
  double w = urx - llx;
  double h = ury - lly;
  switch (id) {
    case VIEW_BUTTON_LEFT: view->SetWorldWindow(llx - 0.2 * w, lly, urx - 0.2 * w, ury); break;
    case VIEW_BUTTON_RIGHT: view->SetWorldWindow(llx + 0.2 * w, lly, urx + 0.2 * w, ury); break;
    case VIEW_BUTTON_DOWN: view->SetWorldWindow(llx, lly - 0.2 * h, urx, ury - 0.2 * h); break;
    case VIEW_BUTTON_UP: view->SetWorldWindow(llx, lly + 0.2 * h, urx, ury + 0.2 * h); break;
    case VIEW_BUTTON_IN: {
      // The margin is taken off both sides, so the centre stays put: a width of 100 gives mx = 10,
      // and 0 to 100 becomes 10 to 90, which is 0.8 of the width.
      double mx = w * (1 - kZoom) / 2;
      double my = h * (1 - kZoom) / 2;
      view->SetWorldWindow(llx + mx, lly + my, urx - mx, ury - my);
      break;
    }
    case VIEW_BUTTON_OUT: {
      // Undoes one step of In, apart from rounding: 1 / 0.8 - 1 is 0.25, so a width of 80 gives mx
      // = 10, and 10 to 90 becomes 0 to 100 again.
      double mx = w * (1 / kZoom - 1) / 2;
      double my = h * (1 / kZoom - 1) / 2;
      view->SetWorldWindow(llx - mx, lly - my, urx + mx, ury + my);
      break;
    }
    default: break;
  }
}

platform::Window* create_child(const char* class_name, const char* title, unsigned style,
                               const LayoutRect& box, platform::Window* parent, int id) {
  // Children get no creation parameter; the drawing area's procedure reaches the ViewWindow
  // through its parent instead. The id is what MSG_COMMAND later finds in the low word of wparam.
  return platform::create_window(class_name, title, style, box.x, box.y, box.width, box.height,
                                 parent, id, nullptr);
}

// Places the buttons and the drawing area with the same function that positioned them at creation,
// so both stay in step. The size is that of the client area, and the button windows must already
// exist.
void lay_out(ViewWindow* vw, int width, int height) {
  for (int i = 0; i < 6; ++i) {
    LayoutRect box = view_window_layout(i, width, height);
    platform::move_window(vw->navigationButtons[i], box.x, box.y, box.width, box.height, true);
  }
  for (int j = 0; j < 3; ++j) {
    LayoutRect box = view_window_layout(6 + j, width, height);
    platform::move_window(vw->commandButtons[j], box.x, box.y, box.width, box.height, true);
  }
  LayoutRect area = view_window_layout(VIEW_DRAWING_AREA, width, height);
  if (vw->drawingArea.window() != nullptr) {
    platform::move_window(vw->drawingArea.window(), area.x, area.y, area.width, area.height, true);
  }
}

}  // namespace

ViewWindow::~ViewWindow() {
  drawingArea.destroyWindow();
  destroyWindow();
}

platform::Window* ViewWindow::attachWindow(platform::Window* window) {
  platform::Window* previous = WindowDrawable::attachWindow(window);
  // The base class may have taken a drawing context while attaching. It goes back at once, and the
  // member is cleared so that no later code uses or releases it a second time.
  if (dc_ != nullptr) {
    platform::release_dc(window, dc_);
    dc_ = nullptr;
  }
  return previous;
}

// All sizes derive from the character cell, so the layout units must be set first. With
// char_height 16 and a client height of 300, the strip starts at 252, the buttons at 262, and they
// are 28 high, which leaves 10 pixels above and below them.
LayoutRect view_window_layout(int control, int clientWidth, int clientHeight) {
  LayoutRect box;
  int strip = clientHeight - 3 * char_height;  // formed in integers
  int y = static_cast<int>(strip + 0.625 * char_height);
  int buttonHeight = static_cast<int>(1.75 * char_height);
  if (control >= 0 && control < 6) {
    // Each button is 4 characters wide with half a character between neighbours, after a margin of
    // one: with char_width 8 the first starts at 8 and the second at 44.
    box.x = static_cast<int>(char_width * (4.5 * control + 1));
    box.y = y;
    box.width = 4 * char_width;
    box.height = buttonHeight;
  } else if (control >= 6 && control < 9) {
    int j = control - 6;
    // Counted from the right edge, so these three follow it when the window is resized. With a
    // client width of 600 and char_width 8 they start at 392, 460 and 528, and the last ends one
    // character short of the edge.
    box.x = static_cast<int>(clientWidth - char_width * (0.5 * (2 - j) + 1 + 8 * (3 - j)));
    box.y = y;
    box.width = 8 * char_width;
    box.height = buttonHeight;
  } else if (control == VIEW_DRAWING_AREA) {
    box.width = clientWidth;
    // A window shorter than the button strip gets an empty drawing area, not a negative one.
    box.height = strip > 0 ? strip : 0;
  }
  return box;
}

void register_view_window_classes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::WindowClass view_class;
  view_class.name = "ViewWindow";
  view_class.procedure = view_window_proc;
  // Read on the first call only, so background_brush must have its value before the first view
  // window is made.
  view_class.background = background_brush;
  view_class.cursor = platform::CursorShape::Arrow;
  view_class.icon = true;
  platform::register_window_class(view_class);

  platform::WindowClass area_class;
  area_class.name = "DrawingArea";
  area_class.procedure = drawing_area_proc;
  area_class.background = platform::Brush{platform::BrushStyle::Solid, platform::rgb(255, 255, 255), {}};
  area_class.cursor = platform::CursorShape::Arrow;
  platform::register_window_class(area_class);
}

ViewWindow* createViewWindow(View* view, const char* title) {
  // Both steps must precede create_window: the MSG_CREATE handler lays out the children in
  // character units and needs the "DrawingArea" class to make one of them.
  ensure_layout_units();
  register_view_window_classes();
  LayoutRect rect = default_view_rect;
  // The requested size counts only when both dimensions are set; 800 by 0 falls back to the
  // default size. The position comes from default_view_rect either way.
  if (view->pixelWidth != 0 && view->pixelHeight != 0) {
    rect.width = view->pixelWidth;
    rect.height = view->pixelHeight;
  }
  ViewWindow* vw = new ViewWindow;
  // Known before the window exists, so every message that reaches the procedure finds it.
  vw->view = view;
  platform::Window* window = platform::create_window(
      "ViewWindow", title != nullptr ? title : "", platform::STYLE_OVERLAPPEDWINDOW, rect.x, rect.y,
      rect.width, rect.height, nullptr, 0, vw);
  // The view's own pointers are not yet set here, so a failure leaves the view as it was.
  if (window == nullptr) {
    delete vw;
    return nullptr;
  }
  vw->attachWindow(window);
  // Set before the window is shown, because showing and updating it can bring on paints that
  // redraw the view.
  view->window = vw;
  view->windowArea = &vw->drawingArea;
  platform::show_window(window, view_show_mode);
  platform::update_window(window);
  return vw;
}

void hideViewWindow(ViewWindow* viewWindow) {
  if (viewWindow != nullptr && viewWindow->view != nullptr) viewWindow->view->Hide();
}

platform::MessageParam view_window_proc(platform::Window* window, unsigned message,
                                        platform::MessageParam wparam, platform::MessageParam lparam) {
  switch (message) {
    case platform::MSG_CREATE: {
      // The user data is still unset at this point, so the object comes from the creation
      // parameter that createViewWindow passed.
      const auto* info = reinterpret_cast<const platform::CreateInfo*>(lparam);
      auto* vw = static_cast<ViewWindow*>(info->create_param);
      platform::PixelRect client = platform::client_rect(window);
      const unsigned button_style = platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_GROUP;
      for (int i = 0; i < 6; ++i) {
        vw->navigationButtons[i] = create_child("button", kButtonLabels[i], button_style,
                                                view_window_layout(i, client.width(), client.height()),
                                                window, i);
      }
      for (int j = 0; j < 3; ++j) {
        vw->commandButtons[j] =
            create_child("button", kButtonLabels[6 + j], button_style,
                         view_window_layout(6 + j, client.width(), client.height()), window, 6 + j);
      }
      platform::Window* area = create_child(
          "DrawingArea", "", platform::STYLE_CHILD | platform::STYLE_VISIBLE | platform::STYLE_BORDER,
          view_window_layout(VIEW_DRAWING_AREA, client.width(), client.height()), window,
          VIEW_DRAWING_AREA);
      vw->drawingArea.attachWindow(area);
      // Stored only once all the children exist. A MSG_SIZE that arrives earlier finds no
      // ViewWindow and returns, instead of moving buttons that are not there yet.
      platform::set_user_data(window, reinterpret_cast<platform::MessageParam>(vw));
      return 0;
    }
    case platform::MSG_SIZE: {
      ViewWindow* vw = view_window_of(window);
      if (vw == nullptr) return 0;
      lay_out(vw, static_cast<int>(platform::low_word(lparam)), static_cast<int>(platform::high_word(lparam)));
      View* view = vw->view;
      // Without a pixmap there is no picture to rebuild, and moving the controls is enough.
      // Otherwise the order matters: prepareAnim receives the drawing area after lay_out has
      // resized it, and the redraw comes last.
      if (view != nullptr && view->GetPixmap() != nullptr) {
        HistoriesToLive();
        view->prepareAnim(&vw->drawingArea);
        view->ComputeSlack();
        view->RedrawAll();
      }
      return 0;
    }
    case platform::MSG_PAINT: {
      ViewWindow* vw = view_window_of(window);
      if (vw != nullptr && vw->view != nullptr && vw->view->GetPixmap() != nullptr) {
        vw->view->RedrawAll();
      }
      // The redraw serves the drawing area; the message still goes to the default procedure on
      // behalf of the top-level window itself.
      return platform::default_window_proc(window, message, wparam, lparam);
    }
    case platform::MSG_CLOSE: {
      ViewWindow* vw = view_window_of(window);
      if (vw != nullptr) call_view_close_hook(vw);
      return 0;  // the window stays; the view can be shown again
    }
    case platform::MSG_COMMAND: {
      ViewWindow* vw = view_window_of(window);
      if (vw == nullptr || vw->view == nullptr) return 0;
      int id = static_cast<int>(platform::low_word(wparam));
      View* view = vw->view;
      // Panning, zooming and redrawing work on the live picture: a past frame gives way first.
      if ((id >= VIEW_BUTTON_LEFT && id <= VIEW_BUTTON_OUT) || id == VIEW_BUTTON_REFRESH) HistoriesToLive();
      if (id >= VIEW_BUTTON_LEFT && id <= VIEW_BUTTON_OUT) {
        navigate(view, id);
      } else if (id == VIEW_BUTTON_DEBUG) {
        // Debug alone leaves a past frame on display, since it does not touch the picture. Any
        // nonzero setting turns to 0.
        view->SetDebug(view->GetDebug() ? 0 : 1);
      } else if (id == VIEW_BUTTON_REFRESH) {
        if (view->GetPixmap() != nullptr) view->RedrawAll();
      } else if (id == VIEW_BUTTON_CLOSE) {
        // Runs the same hook as MSG_CLOSE, but goes on to destroy the windows, which MSG_CLOSE
        // leaves in place.
        call_view_close_hook(vw);
        // The child goes first so that no drawable keeps a handle of a destroyed window.
        vw->drawingArea.destroyWindow();
        vw->destroyWindow();
      }
      return 0;
    }
    default:
      return platform::default_window_proc(window, message, wparam, lparam);
  }
}

platform::MessageParam drawing_area_proc(platform::Window* window, unsigned message,
                                         platform::MessageParam wparam, platform::MessageParam lparam) {
  switch (message) {
    case platform::MSG_CREATE:
    case platform::MSG_ERASEBKGND:
      return 0;  // every visible pixel comes from the view's offscreen surface
    case platform::MSG_LBUTTONDOWN:
    case platform::MSG_RBUTTONDOWN:
    case platform::MSG_MBUTTONDOWN:
    case platform::MSG_LBUTTONDBLCLK:
    case platform::MSG_RBUTTONDBLCLK:
    case platform::MSG_MBUTTONDBLCLK: {
      // The child carries no user data of its own, so the object is looked up on the parent
      // window.
      ViewWindow* vw = view_window_of(platform::parent_window(window));
      if (vw != nullptr && vw->view != nullptr) {
        // Every button, and a double click as well as a single one, arrives as the same plain
        // click; HandleClick is told only the position.
        HandleClick(vw->view, static_cast<int>(platform::low_word(lparam)),
                    static_cast<int>(platform::high_word(lparam)));
      }
      return platform::default_window_proc(window, message, wparam, lparam);
    }
    default:
      return platform::default_window_proc(window, message, wparam, lparam);
  }
}

bool find_view_picture(platform::Window** view_window, platform::PixelRect* area) {
  platform::Window* top = platform::find_window("ViewWindow", nullptr);
  ViewWindow* vw = view_window_of(top);
  platform::Window* drawing = vw != nullptr ? vw->drawingArea.window() : nullptr;
  // This one test covers a missing view window, one without its object, and one without a drawing
  // child. Both outputs are left untouched then.
  if (drawing == nullptr) return false;
  // The area's rectangle in the view window includes its border; the client lies centred inside.
  const platform::PixelRect outer = platform::window_rect(drawing);
  const platform::PixelRect client = platform::client_rect(drawing);
  // Half the difference in size is the border on one side: an outer width of 300 around a client
  // width of 298 moves the left edge in by 1.
  const int left = outer.left + (outer.width() - client.width()) / 2;
  const int top_edge = outer.top + (outer.height() - client.height()) / 2;
  *view_window = top;
  *area = {left, top_edge, left + client.width(), top_edge + client.height()};
  return true;
}
