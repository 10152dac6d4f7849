// Traces and replays of the built programs, run headless as a user runs them: a program's trace
// replayed shows the same frames, one by one, as the run it came from; so does the trace the
// example Python search prints; what a trace file holds; and bad traces, which end the program
// before any window, or, for events the registry refuses, are refused as a driver's are.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/trace_file.h"
#include "tests/e2e/support/program_run.h"
#include "tests/support/scratch_folder.h"

namespace {

// The limit for one run of a program, not for a whole test, which may run several.
constexpr int kTimeoutMs = 120000;

// The code tells apart how a run ended: -100 before run() fills it in, -99 when the time ran out,
// -1 when a signal ended the program, otherwise the program's own exit code.
struct Ended {
  int code = -100;
  std::string out, err;
};

// Runs a program to its end with no DISPLAY set, so it can only succeed without a window. The
// output is read after the wait, when an ended program has written all of it. A program still
// running after the limit is killed as p goes out of scope.
Ended run(const std::string& program, const std::string& input, const std::vector<std::string>& args) {
  e2e::ProgramRun p(e2e::binary(program.c_str()), input, args, false);
  Ended e;
  e.code = p.wait_exit(kTimeoutMs).value_or(-99);
  e.out = p.out();
  e.err = p.err();
  return e;
}

std::string example(const std::string& name) { return std::string(LUMEQ_SOURCE_DIR) + "/examples/" + name; }

// Binary mode and the stream iterators keep each byte as it is, line ends included, so PNG files
// and traces can be compared exactly. A file that cannot be opened reads as empty.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder for one test's files.
std::string folder_for(const std::string& name) {
  const std::string dir = scratch_folder::path("trace") + "/" + name;
  // Frames left by an earlier run would be counted by frames_in() as part of the new recording, so
  // the folder is emptied first.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Reads the frames in number order and stops at the first number that is missing, so element i
// holds frame i + 1. Files after a gap are not seen. A folder that does not exist gives an empty
// list.
std::vector<std::string> frames_in(const std::string& folder) {
  std::vector<std::string> frames;
  for (int n = 1;; ++n) {
    char name[32];
    // The slash is part of the name, so callers pass the folder without one at its end, although
    // --record is given the same folder with one.
    std::snprintf(name, sizeof name, "/%06d.png", n);
    if (access((folder + name).c_str(), F_OK) != 0) return frames;
    frames.push_back(bytes_of(folder + name));
  }
}

// Compares two recordings frame by frame; reports the first frames that differ.
testing::AssertionResult same_frames(const std::string& want_folder, const std::string& got_folder) {
  const std::vector<std::string> want = frames_in(want_folder);
  const std::vector<std::string> got = frames_in(got_folder);
  // Without this, two runs that recorded nothing would compare as equal.
  if (want.empty()) return testing::AssertionFailure() << "no frames in " << want_folder;
  std::string wrong;
  int differ = 0;
  // Only the frames both recordings have are compared here; a difference in length is caught
  // below. The comparison is of the PNG files' bytes, not of decoded pixels.
  for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    // The counter goes up only for a pair that differs, and only the first three are named. If
    // frames 4, 7, 9 and 12 differ, the text is " 4 7 9" and the count is 4.
    if (want[i] != got[i] && differ++ < 3) wrong += " " + std::to_string(i + 1);
  }
  if (want.size() != got.size() || differ != 0) {
    return testing::AssertionFailure() << got.size() << " frames for " << want.size() << "; " << differ
                                       << " differ (first:" << wrong << ")";
  }
  return testing::AssertionSuccess() << want.size() << " frames";
}

struct ProgramInput {
  const char* program;
  const char* input;  // under examples/
};

class RoundTrip : public testing::TestWithParam<ProgramInput> {};

// The first run writes a trace and a recording from the example input. The second has /dev/null as
// its input and only the trace to go by, so equal frames show that the trace carries all that the
// picture depends on. A failed assertion returns early and leaves the folder for a look.
TEST_P(RoundTrip, TheTraceReplaysToTheSameFramesOneByOne) {
  const ProgramInput& p = GetParam();
  if (access(e2e::binary(p.program).c_str(), X_OK) != 0) GTEST_SKIP() << p.program << " is not built";
  const std::string dir = folder_for(std::string(p.program) + "-round-trip");
  const std::string trace = dir + "/run.jsonl";
  const Ended traced = run(p.program, example(p.input), {"--headless", "--trace", trace, "--record", dir + "/run/"});
  ASSERT_EQ(traced.code, 0) << traced.err;
  const Ended replayed = run(p.program, "", {"--headless", "--replay", trace, "--record", dir + "/replay/"});
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, traced.out);
  EXPECT_TRUE(same_frames(dir + "/run", dir + "/replay"));
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, RoundTrip,
                         testing::Values(ProgramInput{"depthwalk", "graph-small.txt"},
                                         ProgramInput{"depthwalk", "graph-components.txt"},
                                         ProgramInput{"breadthwalk", "graph-directed.txt"},
                                         ProgramInput{"breadthwalk", "graph-ring-12.txt"},
                                         ProgramInput{"timequery", "timequery-seed-1.txt"},
                                         ProgramInput{"bubblesort", "bubblesort/numbers.txt"}),
                         [](const testing::TestParamInfo<ProgramInput>& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // and they must differ within the suite. The input is therefore part of
                           // the name: depthwalk with graph-small.txt becomes
                           // depthwalk_graph_small_txt.
                           std::string name = std::string(info.param.program) + "_" + info.param.input;
                           for (char& c : name) {
                             // The cast is needed because isalnum is undefined for a negative
                             // char.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

// Runs an empty script, so what counts is that the interpreter starts, not merely that a file of
// that name exists.
bool have_python() { return std::system("python3 -c '' >/dev/null 2>&1") == 0; }

// The script and depthwalk search the same graph separately. The script's trace is then replayed
// by depthwalk and must give the frames of depthwalk's own search, so the two have to visit and
// report in the same order.
TEST(PythonTrace, TheExampleSearchReplaysToTheFramesDepthwalkShows) {
  if (!have_python()) GTEST_SKIP() << "needs python3";
  for (const char* graph : {"graph-components.txt", "graph-directed.txt"}) {
    const std::string dir = folder_for(std::string("python-") + graph);
    const std::string trace = dir + "/search.jsonl";
    const std::string command = "python3 '" + example("traces/depth_first.py") + "' '" + example(graph) + "' > '" +
                                trace + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const Ended own = run("depthwalk", example(graph), {"--headless", "--record", dir + "/own/"});
    ASSERT_EQ(own.code, 0) << own.err;
    // Here the trace is the program's standard input, which "-" tells --replay to read; the round
    // trip above covers a trace named by its path.
    const Ended replayed = run("depthwalk", trace, {"--headless", "--replay", "-", "--record", dir + "/replay/"});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(replayed.out, "") << graph;
    EXPECT_TRUE(same_frames(dir + "/own", dir + "/replay")) << graph;
    std::filesystem::remove_all(dir);
  }
}

// Splits at line ends and marks a last line that lacks one, so that a comparison with it fails
// visibly. "a\nb" gives "a" and "b (no end of line)", "a\n" gives just "a", and empty text gives
// no lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start != text.size()) lines.push_back(text.substr(start) + " (no end of line)");
  return lines;
}

TEST(TraceWriting, RegistrationsAndEventsInOrderWithTheWaitLoopOnceAndTheSameOnStandardOutput) {
  const std::string dir = folder_for("writing");
  const std::string path = dir + "/small.jsonl";
  const Ended to_file = run("depthwalk", example("graph-small.txt"), {"--headless", "--trace", path});
  ASSERT_EQ(to_file.code, 0) << to_file.err;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no partial file left
  const std::string written = bytes_of(path);
  const std::vector<std::string> lines = lines_of(written);
  // Stops the test before the fixed positions below could reach past the end of a short trace.
  ASSERT_GT(lines.size(), 20u);
  // Nine registrations come first, then the first three events.
  const std::vector<std::string> start(lines.begin(), lines.begin() + 12);
  EXPECT_EQ(start, (std::vector<std::string>{
                       R"({"register":"INIT","signature":"s"})",
                       R"({"register":"VERTEX","signature":"dff"})",
                       R"({"register":"EDGE","signature":"ddd"})",
                       R"({"register":"NEW_COMP","signature":"dd"})",
                       R"({"register":"END_COMP"})",
                       R"({"register":"VISIT","signature":"dd"})",
                       R"({"register":"BACKTRACK","signature":"d"})",
                       R"({"register":"DONE","signature":"d"})",
                       R"({"register":"WAIT"})",
                       R"({"event":"INIT","values":["Depth First Search"],"frame":0})",
                       R"({"event":"VERTEX","values":[0,0.2,0.3],"frame":1})",
                       R"({"event":"VERTEX","values":[1,0.5,0.15],"frame":2})",
                   }));
  EXPECT_EQ(lines[lines.size() - 2], R"({"event":"END_COMP","frame":476})");
  EXPECT_EQ(lines.back(), R"({"event":"WAIT","frame":477})");  // the endless loop, once
  // Every line reads back as what it is.
  Trace trace;
  std::string error;
  EXPECT_TRUE(read_trace(path, &trace, &error)) << error;
  // One step for each line: a line the reader skipped or split would make the counts differ.
  EXPECT_EQ(trace.steps.size(), lines.size());

  const Ended to_stdout = run("depthwalk", example("graph-small.txt"), {"--headless", "--trace", "-"});
  ASSERT_EQ(to_stdout.code, 0) << to_stdout.err;
  // The trace must be all there is on standard output, or a program reading it from a pipe would
  // meet lines that are not part of it.
  EXPECT_EQ(to_stdout.out, written);
  std::filesystem::remove_all(dir);
}

// Neither run asks for --headless, so code 2 instead of 1 shows that the trace's place is checked
// before a window is tried. One path lies in a folder that does not exist, the other is itself a
// folder.
TEST(TraceWriting, APlaceThatCannotBeWrittenEndsTheProgramBeforeAnyWindow) {
  const std::string dir = folder_for("unwritable");
  const struct {
    std::string path;
    std::string line;
  } cases[] = {
      {dir + "/missing/t.jsonl", "depthwalk: cannot write the trace to " + dir + "/missing/t.jsonl: No such file or directory\n"},
      {dir, "depthwalk: cannot write the trace to " + dir + ": it is a folder\n"},
  };
  for (const auto& c : cases) {
    // No display: a window would end the program with code 1.
    const Ended e = run("depthwalk", example("graph-small.txt"), {"--trace", c.path});
    EXPECT_EQ(e.code, 2) << c.path;
    EXPECT_EQ(e.err, c.line);
  }
  std::filesystem::remove_all(dir);
}

TEST(TraceWriting, ALinkIsWrittenThroughAndAWriteThatFailsLaterEndsWithCodeTwo) {
  const std::string dir = folder_for("through");
  std::filesystem::create_directories(dir + "/sub");
  // The target is relative to the folder the link is in, so sub/link leads to made.jsonl directly
  // under dir.
  std::filesystem::create_symlink("../made.jsonl", dir + "/sub/link");  // to a file not made yet
  const Ended through = run("depthwalk", example("graph-small.txt"), {"--headless", "--trace", dir + "/sub/link"});
  EXPECT_EQ(through.code, 0) << through.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/sub/link"));
  // A search backwards from position 0 can match only at the start, so this tests for the first
  // line as a prefix.
  EXPECT_EQ(bytes_of(dir + "/made.jsonl").rfind("{\"register\":\"INIT\",\"signature\":\"s\"}\n", 0), 0u);
  // /dev/full can be opened but refuses what is written to it, which gives a failure after the
  // opening has succeeded. The check is left out where the device is missing.
  if (access("/dev/full", W_OK) == 0) {
    const Ended full = run("depthwalk", example("graph-small.txt"), {"--headless", "--trace", "/dev/full"});
    EXPECT_EQ(full.code, 2);
    EXPECT_EQ(full.err, "depthwalk: cannot write the trace to /dev/full: No space left on device\n");
  }
  std::filesystem::remove_all(dir);
}

TEST(BadTrace, ALineThatIsNoRegistrationOrEventEndsTheProgramBeforeAnyWindowNamingTheLine) {
  const std::string dir = folder_for("bad");
  const std::string good = R"({"register":"VISIT","signature":"dd"})" "\n" R"({"event":"VISIT","values":[0,1]})" "\n";
  const struct {
    std::string bytes;
    std::string problem;
  } cases[] = {
      {good + R"({"event":"VISIT","values":[0,1])" "\n", "3: not JSON: ',' or '}' is missing at column 32"},
      {"VISIT 0 1\n" + good, "1: not JSON: not a JSON value at column 1"},
      {good + good + R"({"event":"VISIT","values":[true,1]})" "\n",
       "5: not a registration or an event: value 1 is neither a number nor a string"},
      {good + R"({"register":"VISIT","sig":"dd"})", "3: not a registration or an event: a registration has no \"sig\""},
      {good + R"({"visit":[0,1]})", "3: not a registration or an event: it has neither \"register\" nor \"event\""},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = dir + "/bad-" + std::to_string(++n) + ".jsonl";
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a program opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    // Two programs get the same files, and the expected text differs only in the name at its
    // start.
    for (const char* program : {"depthwalk", "timequery"}) {
      const Ended e = run(program, "", {"--replay", path});  // no display: a window would be code 1
      EXPECT_EQ(e.code, 2) << path;
      EXPECT_EQ(e.err, std::string(program) + ": " + path + ":" + c.problem + "\n");
      EXPECT_EQ(e.out, "");
    }
  }
  const Ended missing = run("breadthwalk", "", {"--replay", dir + "/none.jsonl"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err, "breadthwalk: cannot read the trace " + dir + "/none.jsonl: No such file or directory\n");
  std::filesystem::remove_all(dir);
}

// Replays one trace twice, once as written and once with refused events mixed in. Each refused
// event must give its line on standard output, and the frames must stay the same, so a refused
// event may neither draw nor take up a frame.
TEST(BadTrace, EventsTheRegistryRefusesGetItsLinesAndTheReplayGoesOn) {
  const std::string dir = folder_for("refused");
  const std::string clean = dir + "/clean.jsonl";
  ASSERT_EQ(run("depthwalk", example("graph-small.txt"), {"--headless", "--trace", clean}).code, 0);
  // The same trace with refused sends among its events.
  std::vector<std::string> lines = lines_of(bytes_of(clean));
  // One line for each reason: an unknown event, a string where an int belongs, too few values, and
  // a whole number too large for an int (4294967296 is 2 to the 32nd), which is reported as a
  // double.
  const std::vector<std::string> refused = {
      R"({"event":"JUMP","values":[1]})",
      R"({"event":"VISIT","values":["3",1]})",
      R"({"event":"VISIT","values":[3]})",
      R"({"event":"BACKTRACK","values":[4294967296]})",
  };
  lines.insert(lines.begin() + 30, refused.begin(), refused.end() - 1);
  lines.insert(lines.begin() + 40, refused.end() - 1, refused.end());
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  const std::string noisy = dir + "/noisy.jsonl";
  std::ofstream(noisy, std::ios::binary) << bytes;

  ASSERT_EQ(run("depthwalk", "", {"--headless", "--replay", clean, "--record", dir + "/clean/"}).code, 0);
  const Ended e = run("depthwalk", "", {"--headless", "--replay", noisy, "--record", dir + "/noisy/"});
  EXPECT_EQ(e.code, 0) << e.err;
  EXPECT_EQ(e.out,
            "ERROR (SendAlgoEvt): Attempt to send message with invalid algorithm event name JUMP\n"
            "ERROR (SendAlgoEvt): Attempt to send message with a string as value 1 to event VISIT, whose signature "
            "\"dd\" takes an int there\n"
            "ERROR (SendAlgoEvt): Attempt to send message with 1 value to event VISIT, whose signature \"dd\" "
            "takes 2\n"
            "ERROR (SendAlgoEvt): Attempt to send message with a double as value 1 to event BACKTRACK, whose "
            "signature \"d\" takes an int there\n");
  EXPECT_TRUE(same_frames(dir + "/clean", dir + "/noisy"));
  std::filesystem::remove_all(dir);
}

// With no registration and no event, a headless replay has nothing to draw or refuse, so it must
// end with code 0 and print nothing.
TEST(BadTrace, AnEmptyTraceReplaysToTheWaitLoop) {
  const std::string empty = e2e::write_temp_file("");
  for (const char* program : {"depthwalk", "timequery"}) {
    const Ended e = run(program, "", {"--headless", "--replay", empty});
    EXPECT_EQ(e.code, 0) << program << ": " << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(e.err, "");
  }
}

}  // namespace
