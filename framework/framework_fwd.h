// Forward declarations of the framework's classes, for headers that only pass them by pointer.
#pragma once

class AlgoAnimator;
class AnimObject;
class AnimObjectImpl;
class FrameHistory;
class Pixmap;
class Rectangle;
class Set;
class Text;
class View;
class ViewWindow;
class WindowDrawable;
struct GC;
