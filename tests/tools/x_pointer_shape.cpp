// Prints the pointer shape the X server shows where the pointer is: "WIDTH HEIGHT XHOT YHOT"
// and a checksum of its pixels. Usage: x_pointer_shape. Exit 1 without a display or the XFIXES
// extension.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_pointer_shape: cannot open the display\n");
    return 1;
  }
  int event_base = 0, error_base = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "x_pointer_shape: the server has no XFIXES extension\n");
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::fprintf(stderr, "x_pointer_shape: no pointer image\n");
    return 1;
  }
  unsigned long sum = 0;
  for (int i = 0; i < image->width * image->height; ++i) sum = sum * 31 + image->pixels[i];
  std::printf("%d %d %d %d %lx\n", image->width, image->height, image->xhot, image->yhot, sum);
  XFree(image);
  XCloseDisplay(display);
  return 0;
}
