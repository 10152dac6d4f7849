// Internal to platform/text: the desktop's font choices as a fixed table, for builds without
// fontconfig (the web page). It holds the faces of the fonts Lumeq's setup installs and picks
// among them as fontconfig does there.
#pragma once

#include <string>
#include <vector>

#include "platform/text/font_match.h"

namespace platform::text_detail {

// The best face of the table for the families (in order; a family the table does not know is
// skipped, and with none known the default sans-serif face is taken), for the weight (1..1000)
// and slant. The candidate's file is its file name alone, without a folder. Never empty.
std::vector<FaceCandidate> match_faces_in_table(const std::vector<std::string>& families,
                                                int weight, bool italic);

// The name the page gives the uncut file of a table's font (the file name alone): the page's
// own copies are cut down to Latin-1, so a face standing in for characters beyond it is read
// from this one, which only that lookup downloads.
std::string full_font_file(const std::string& file);

}  // namespace platform::text_detail
