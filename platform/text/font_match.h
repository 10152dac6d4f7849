// Internal to platform/text: turning a face name and style into font files.
#pragma once

#include <string>
#include <vector>

namespace platform::text_detail {

struct FaceCandidate {
  std::string file;
  int index = 0;        // face index within the file
  std::string family;   // the family name of the match
  bool is_bold = false;     // the file's own design is bold (no emboldening needed)
  bool is_italic = false;   // the file's own design is italic or oblique
};

// A well-known face and the metric-compatible family that stands in for it.
struct StandIn {
  const char* face;
  const char* stand_in;
};
const std::vector<StandIn>& stand_ins();
// The stand-in family for a face (compared as face_key does), or "" when there is none.
std::string stand_in_family(const std::string& face);
// A face name as font matching compares it: lower case, without blanks.
std::string face_key(const std::string& face);

// Scalable fonts for the families, best first (the families in order, then the desktop's
// substitutes: fontconfig's, or in the web build a fixed table of the same choices). weight is
// on the 1..1000 scale (400 normal, 700 bold). At most `limit` results; empty when no font can
// be found at all.
std::vector<FaceCandidate> match_faces(const std::vector<std::string>& families, int weight,
                                       bool italic, int limit = 8);

// The fallback family's face in this style, for the characters beyond Latin-1 a face lacks (at
// most one). As match_faces({family}, weight, italic, 1) on the desktop; the web build names the
// page's uncut file of the face rather than the Latin-1 cut its first load downloads.
std::vector<FaceCandidate> match_fallback_faces(const std::string& family, int weight, bool italic);

}  // namespace platform::text_detail
