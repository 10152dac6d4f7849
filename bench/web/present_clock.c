/* Loaded into a desktop program with LD_PRELOAD by run_time.py: notes when the program first
 * showed a frame (any window), when the window titled LUMEQ_PRESENT_TITLE last showed one and how
 * many it showed, without changing how they are shown. The four fields (the first time, the last
 * frame of any window, the titled window's last, in seconds of CLOCK_MONOTONIC or - before its
 * first, and its count) are written over the file LUMEQ_PRESENT_CLOCK at every frame, so they
 * are there whenever the program is ended. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Window SDL_Window;
typedef struct SDL_Rect SDL_Rect;
const char* SDL_GetWindowTitle(SDL_Window* window);

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  static int fd = -2;
  static double first = -1, titled = -1;
  static unsigned long frames;
  static const char* title;
  if (!real) real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  int result = real(window, rects, count);
  if (fd == -2) {
    const char* path = getenv("LUMEQ_PRESENT_CLOCK");
    fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    title = getenv("LUMEQ_PRESENT_TITLE");
  }
  if (fd >= 0) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    double now = t.tv_sec + t.tv_nsec / 1e9;
    if (first < 0) first = now;
    const char* shown = SDL_GetWindowTitle(window);
    if (title && shown && strcmp(title, shown) == 0) {
      titled = now;
      ++frames;
    }
    char line[128], last[32] = "-";
    if (titled >= 0) snprintf(last, sizeof last, "%.6f", titled);
    int n = snprintf(line, sizeof line, "%.6f %.6f %s %lu          \n", first, now, last, frames);
    if (pwrite(fd, line, (size_t)n, 0) < 0) fd = -1;
  }
  return result;
}
