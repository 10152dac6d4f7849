// docs/writing-programs.md quotes only code that is built: every code block in it is preceded by
// a marker naming a source file and a region of it (// [snippet NAME] ... // [end NAME]), and
// holds exactly that region. LUMEQ_RECORD_REFERENCES=1 rewrites the blocks from the sources.
// And it quotes the example whole: every line of its C++ sources is in a quoted region, so no
// block uses an include or a constant that the reader never sees.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string kDoc = "docs/writing-programs.md";

std::vector<std::string> read_lines(const std::string& path, bool* found = nullptr) {
  std::ifstream in(std::string(LUMEQ_SOURCE_DIR) + "/" + path);
  if (found != nullptr) *found = static_cast<bool>(in);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  const auto last = s.find_last_not_of(" \t");
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// The lines between the region's markers, in a C++ or a CMake/shell comment; false when the
// file or the region is missing.
bool region(const std::string& path, const std::string& name, std::vector<std::string>* out) {
  bool found = false;
  const std::vector<std::string> lines = read_lines(path, &found);
  if (!found) return false;
  bool inside = false, seen = false;
  for (const std::string& line : lines) {
    const std::string t = trimmed(line);
    if (t == "// [snippet " + name + "]" || t == "# [snippet " + name + "]") {
      inside = seen = true;
    } else if (t == "// [end " + name + "]" || t == "# [end " + name + "]") {
      inside = false;
    } else if (inside) {
      out->push_back(line);
    }
  }
  return seen && !inside;
}

TEST(WritingProgramsDoc, EveryCodeBlockIsARegionOfABuiltSource) {
  bool found = false;
  const std::vector<std::string> doc = read_lines(kDoc, &found);
  ASSERT_TRUE(found) << kDoc;
  const std::regex marker("<!-- snippet: (\\S+) (\\S+) -->");
  std::vector<std::string> rewritten;
  int blocks = 0;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    rewritten.push_back(doc[i]);
    if (doc[i].rfind("```", 0) != 0) continue;
    ++blocks;
    std::smatch m;
    const bool marked = i > 0 && std::regex_match(doc[i - 1], m, marker);
    std::size_t end = i + 1;
    while (end < doc.size() && doc[end].rfind("```", 0) != 0) ++end;
    ASSERT_LT(end, doc.size()) << "line " << i + 1 << ": the code block is never closed";
    const std::vector<std::string> quoted(doc.begin() + static_cast<long>(i) + 1,
                                          doc.begin() + static_cast<long>(end));
    if (!marked) {
      ADD_FAILURE() << "line " << i + 1 << ": a code block without a snippet marker: quote it from a built file";
    } else {
      std::vector<std::string> source;
      if (!region(m[1], m[2], &source)) {
        ADD_FAILURE() << "line " << i << ": no region " << m[2] << " in " << m[1];
      } else {
        EXPECT_EQ(quoted, source) << "line " << i + 1 << ": the block differs from " << m[1] << " " << m[2]
                                  << " (LUMEQ_RECORD_REFERENCES=1 rewrites it)";
        for (const std::string& line : source) rewritten.push_back(line);
        rewritten.push_back(doc[end]);
        i = end;
        continue;
      }
    }
    for (std::size_t k = i + 1; k <= end; ++k) rewritten.push_back(doc[k]);
    i = end;
  }
  EXPECT_GE(blocks, 10);
  if (std::getenv("LUMEQ_RECORD_REFERENCES") != nullptr) {
    std::ofstream out(std::string(LUMEQ_SOURCE_DIR) + "/" + kDoc);
    for (const std::string& line : rewritten) out << line << "\n";
  }
}

TEST(WritingProgramsDoc, QuotesEveryLineOfTheExamplesSources) {
  bool found = false;
  const std::vector<std::string> doc = read_lines(kDoc, &found);
  ASSERT_TRUE(found) << kDoc;
  const std::regex marker("<!-- snippet: (\\S+) (\\S+) -->");
  std::set<std::pair<std::string, std::string>> quoted;
  for (const std::string& line : doc) {
    std::smatch m;
    if (std::regex_match(line, m, marker)) quoted.insert({m[1], m[2]});
  }
  const std::string folder = "examples/bubblesort";
  const std::regex begin("\\s*// \\[snippet (\\S+)\\]\\s*"), end("\\s*// \\[end (\\S+)\\]\\s*");
  int sources = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMEQ_SOURCE_DIR) + "/" + folder)) {
    const std::string ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    ++sources;
    const std::string path = folder + "/" + entry.path().filename().string();
    const std::vector<std::string> lines = read_lines(path);
    std::string inside;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::smatch m;
      if (std::regex_match(lines[i], m, begin)) {
        inside = m[1];
        EXPECT_TRUE(quoted.count({path, inside})) << path << ": the region " << inside << " is not in " << kDoc;
      } else if (std::regex_match(lines[i], m, end)) {
        inside.clear();
      } else if (inside.empty()) {
        EXPECT_EQ(trimmed(lines[i]), "") << path << ":" << i + 1 << " is outside every quoted region";
      }
    }
  }
  EXPECT_GE(sources, 8);
}

}  // namespace
