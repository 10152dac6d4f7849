// JSON as the event traces write and read it: one value per line, read by a strict parser (what
// it accepts reads back exactly as it was written), and strings and numbers written so that
// they read back to the same bytes and the same double.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Boolean, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0.0;
  // A number written as a whole number within int's range, without fraction, exponent or a
  // minus zero: it reads as an int, and integer holds it.
  bool is_int = false;
  int integer = 0;
  std::string text;  // a string's bytes (never a NUL)
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in the order written, keys distinct

  // The member of that key, or null when there is none.
  const JsonValue* Member(std::string_view key) const;
};

// A key and its value. Not a std::pair: a pair may not hold JsonValue before it is complete.
struct JsonMember {
  std::string key;
  JsonValue value;
};

// Parses exactly one JSON value, with white space around it. Beyond RFC 8259 it accepts NaN,
// Infinity and -Infinity as numbers (the only way to write those doubles, in the form other
// tools' JSON libraries also write and read) and reads an escaped lone low surrogate \uDC80 to
// \uDCFF as the single byte 0x80 to 0xFF (how append_json_string keeps bytes that are not
// UTF-8). It refuses everything else RFC 8259 does not allow: comments, trailing commas,
// leading zeros, raw control characters, bytes that are not UTF-8, other lone surrogates, and
// also \u0000 (a string here is a C string) and a key given twice. Nesting deeper than 64
// levels is refused rather than followed. On a mistake returns false with what is wrong, and
// where (a column from 1), in *error.
bool parse_json(std::string_view text, JsonValue* value, std::string* error);

// Appends text as a JSON string: quotes, the escapes JSON needs (", \, control characters),
// UTF-8 as it is, and each byte of a sequence that is not UTF-8 as \udcXX.
void append_json_string(std::string& out, std::string_view text);

// Appends the shortest decimal form that reads back to the same double (as strtod reads it);
// NaN, Infinity or -Infinity for those.
void append_json_number(std::string& out, double value);
