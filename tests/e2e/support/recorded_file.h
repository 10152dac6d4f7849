// Checks of a recording as a player sees it once the program has ended: whether the file (or
// folder) is whole, how many frames it holds, and what was left beside it.
#pragma once

#include <string>
#include <vector>

namespace e2e {

// Frames ffprobe counts in the file's first video stream; -1 when it cannot read the file.
int probed_frames(const std::string& path);

// What is wrong with the finished recording at path ("" when nothing): a GIF ends in its
// trailer, an MP4 has its moov box (before its mdat: it plays while it downloads), a WebM has
// its cues, each is read whole by ffprobe with at least one frame; a folder holds 000001.png on.
std::string unfinished(const std::string& path);

// Names in the folder that hold ".partial": what a recording left behind.
std::vector<std::string> partial_names(const std::string& folder);

// Whether a recording in the folder has begun to write (its partial file has bytes, or its
// partial folder a frame) within timeout_ms.
bool wait_for_first_bytes(const std::string& folder, int timeout_ms);

// The top-level boxes of an MP4 in file order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> mp4_boxes(const std::string& path);

}  // namespace e2e
