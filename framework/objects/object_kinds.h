// The kinds of object that draw, one row each, for what wants an object of every kind without
// naming them: the picture fuzz target makes its objects from this table, so that a new kind is
// checked against a full redraw from its row alone.
#pragma once

#include <span>

#include "framework/framework_fwd.h"

// Where an example object's values come from (a random script, say).
class ExampleValues {
 public:
  virtual ~ExampleValues() = default;
  virtual double Fraction() = 0;           // 0..1
  virtual double Offset(double most) = 0;  // -most..most
  virtual int Choice(int count) = 0;       // 0..count - 1
  virtual const char* ColorName() = 0;
  virtual const char* FontName() = 0;      // null: the default font
  virtual const char* Words() = 0;         // a text to show
};

struct ObjectKind {
  int code;          // its KIND_ code
  const char* name;  // for messages
  // An object of the kind at (x, y), its other values taken from values in the order its
  // constructor lists them; the caller owns it.
  AnimObject* (*example)(View* view, int visible, double x, double y, ExampleValues& values);
};

std::span<const ObjectKind> object_kinds();
