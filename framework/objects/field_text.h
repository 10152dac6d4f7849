// Copies a caller's name or text into one of an object's fixed character fields, cut to fit.
#pragma once

#include <cstddef>
#include <cstring>

// Copies at most capacity - 1 characters of source into field (capacity > 0, the size of a
// fixed array) and ends it with a terminator; a null source gives the empty text. Objects keep
// whatever fits rather than refusing: a label that is too long still shows its beginning.
inline void copy_field(char* field, std::size_t capacity, const char* source) {
  std::size_t length = 0;
  if (source != nullptr) {
    while (length < capacity - 1 && source[length] != '\0') ++length;
    std::memcpy(field, source, length);
  }
  field[length] = '\0';
}
