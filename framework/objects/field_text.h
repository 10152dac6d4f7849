// Copies a caller's name or text into one of an object's fixed character fields, cut to fit.
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most capacity - 1 characters of source into field and ends it with a terminator;
// a null source gives the empty text. Returns true when source had to be cut. Objects keep
// whatever fits rather than refusing: a label that is too long still shows its beginning.
inline bool copy_field(char* field, std::size_t capacity, const char* source) {
  if (capacity == 0) return source != nullptr && source[0] != '\0';
  if (source == nullptr) {
    field[0] = '\0';
    return false;
  }
  std::size_t length = 0;
  while (length < capacity - 1 && source[length] != '\0') ++length;
  std::memcpy(field, source, length);
  field[length] = '\0';
  return source[length] != '\0';
}
