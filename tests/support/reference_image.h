// Exact comparison of a rendered Surface with a reference PNG kept beside the test.
//
// Re-recording: run the test binary with LUMEQ_RECORD_REFERENCES=1 in the environment, e.g.
//   LUMEQ_RECORD_REFERENCES=1 build-x/bin/platform_raster_tests --gtest_filter='Scene*'
// Every matches_reference call then (re)writes its reference PNG and passes. Look at the new
// images before committing them. On a mismatch (or a missing reference) the comparison writes
// <name>.actual.png and <name>.diff.png next to <name>.png (git ignores both): the diff shows
// differing pixels in red over a faded copy of the reference.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/raster/surface.h"

// png_path is relative to the source tree, e.g. "tests/platform/raster/scene_text.png".
::testing::AssertionResult matches_reference(const platform::Surface& actual, const std::string& png_path);
