// The formats a recording can be written in, one row each: the name's ending that chooses it,
// what --help calls it, and the writer that makes it. Everything that names the formats (the
// check of --record's name, the writer made, the line for a name that fits none, --help) reads
// this table, so a new format is one row and its writer.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "framework/record/frame_writer_internal.h"

struct RecordFormat {
  const char* suffix;       // ".gif"; "/" for a folder of frame files
  const char* description;  // "animated GIF"
  std::unique_ptr<FrameWriter> (*make_writer)();
  int default_fps;          // without --fps
  // Whether the writer's encoders can be had, with the reason in *why when not; null for a
  // format whose encoder is always there.
  bool (*available)(std::string* why);
  bool any_size;            // each frame may have a size of its own (a view resized on screen)
  bool IsFolder() const { return suffix[0] == '/'; }
};

std::span<const RecordFormat> record_formats();

// The format the name's ending chooses, in capitals or not; null when none does (a name that is
// only the ending, ".gif", chooses none).
const RecordFormat* record_format_of(const std::string& path);

// The line for a name that chooses no format.
std::string unknown_record_format_error(const std::string& path);
