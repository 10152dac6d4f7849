// The programs without a display: --headless runs to the end by itself, says so when standard
// input runs out too early, and the options' help and mistakes end the program before any window.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/support/program_run.h"

namespace {

// Starts the programs as child processes, waits for each to end and compares its exit code and its
// streams, mostly as exact text. Most tests go through run(), which starts a built program by name
// and returns what is left of it as an Ended; the test of the name in the program's lines starts a
// ProgramRun itself, since it needs a path of its own. A setting in the environment is made in the
// test process, inherited by the child, and must be taken back before the next test. Tests that
// write files make a folder, compare what is in it afterwards and remove it.
constexpr int kTimeoutMs = 120000;

// The code starts as a number no program can exit with, so an Ended that was never filled in
// matches no expected code.
struct Ended {
  int code = -100;
  std::string out, err;
};

// Runs a program to its end and collects its results. The last argument to ProgramRun is false in
// each start here, and the expected messages and codes rely on the child then having no display.
Ended run(const char* program, const std::string& input, const std::vector<std::string>& args) {
  e2e::ProgramRun p(e2e::binary(program), input, args, false);
  Ended e;
  // The streams are read only after this wait, so they hold what the program wrote up to its end.
  const std::optional<int> code = p.wait_exit(kTimeoutMs);
  // Exit codes are 0 to 255, so -99 fails each comparison when the wait gives no code, and tells
  // that case apart from a wrong code.
  e.code = code.value_or(-99);
  e.out = p.out();
  e.err = p.err();
  return e;
}

std::string example(const char* name) { return std::string(LUMEQ_SOURCE_DIR) + "/examples/" + name; }

TEST(HeadlessRun, EveryProgramRunsToItsWaitLoopAndExitsZero) {
  const struct {
    const char* program;
    const char* input;
  } runs[] = {{"depthwalk", "graph-small.txt"}, {"breadthwalk", "graph-components.txt"},
              {"timequery", "timequery-seed-1.txt"}};
  for (const auto& r : runs) {
    const Ended e = run(r.program, example(r.input), {"--headless"});
    // The error text goes into the message because it is usually the only clue to why the code is
    // not 0.
    EXPECT_EQ(e.code, 0) << r.program << ": " << e.err;
    EXPECT_EQ(e.err, "") << r.program;
  }
}

TEST(HeadlessRun, InputThatEndsWhileALineIsAwaitedGivesOneLineAndExitTwo) {
  // The count promises three locations and the text holds two, so the input ends while the program
  // waits for the third. The empty input of the loop below ends earlier, before the count itself.
  const std::string cut = e2e::write_temp_file("3\n0.1 0.1\n0.5 0.5\n");
  for (const std::string& input : {cut, std::string()}) {  // "" is /dev/null
    const Ended e = run("depthwalk", input, {"--headless"});
    EXPECT_EQ(e.code, 2) << input;
    EXPECT_EQ(e.err, "depthwalk: standard input ended while the program waits for a line\n") << input;
  }
  const Ended t = run("timequery", "", {"--headless"});
  EXPECT_EQ(t.code, 2);
  EXPECT_EQ(t.err, "timequery: standard input ended while the program waits for a line\n");
}

TEST(HeadlessRun, ArgumentsThatAreNotTheFrameworksGoToTheProgram) {
  // The programs take no arguments of their own and ignore them, as they always did.
  const Ended e = run("breadthwalk", example("graph-small.txt"), {"extra", "--headless", "--", "--not-an-option"});
  // Code 0 proves two things at once: --headless was taken although it follows a plain word, since
  // without it the missing display gives 1, and the word after "--" was not refused as an unknown
  // option, which gives 2.
  EXPECT_EQ(e.code, 0) << e.err;
}

TEST(HeadlessRun, AHistorySizeThatIsNoWholeNumberOfMegabytesSaysSoOnceAndKeepsTheDefault) {
  // The values sit on both sides of the limits: 0 and 1073741824 are accepted, -1 and 1073741825
  // refused. The twenty nines exceed 64 bits, so a conversion that wraps or clips silently would
  // show here.
  const struct {
    const char* value;
    bool refused;
  } cases[] = {
      {"abc", true}, {"-1", true}, {"5MB", true}, {"1.5", true}, {"1073741825", true},
      {"99999999999999999999", true}, {"0", false}, {"5", false}, {"1073741824", false},
  };
  for (const auto& c : cases) {
    // Set in this process because the child inherits its environment when run() starts it.
    setenv("LUMEQ_HISTORY_MB", c.value, 1);
    const Ended e = run("depthwalk", example("graph-small.txt"), {"--headless"});
    // Taken back at once, or the value would reach the programs that later tests start and add a
    // line to their standard error.
    unsetenv("LUMEQ_HISTORY_MB");
    EXPECT_EQ(e.code, 0) << c.value;
    // Comparing the whole stream is what checks "once": a repeated line would fail. Code 0 above
    // shows that a refused value does not stop the run.
    EXPECT_EQ(e.err, c.refused ? "depthwalk: LUMEQ_HISTORY_MB must be a whole number of megabytes from 0 to "
                                 "1073741824; \"" + std::string(c.value) + "\" is not, so the default of 256 is used\n"
                               : "")
        << c.value;
  }
}

// The program's own lines, from start-up, the frame history, the headless run and the display's
// platform layer alike, all begin with the one name the program was started under.
TEST(ProgramLines, EveryLineOfTheProgramsOwnBeginsWithTheNameItWasStartedUnder) {
  // A name unlike any program's, so a line that begins with a built-in name instead of the one
  // used to start it cannot pass.
  const std::string walker = testing::TempDir() + "lumeq-lines/walker";
  std::filesystem::create_directories(std::filesystem::path(walker).parent_path());
  // create_symlink throws when the name exists, as it does after an earlier run in the same
  // temporary folder. This removes the link, not the program it points to.
  std::filesystem::remove(walker);
  std::filesystem::create_symlink(e2e::binary("depthwalk"), walker);
  // One case for each source of lines. The codes differ by kind: 2 for a wrong option or input
  // that ends early, 1 for no display, 0 for a setting that is merely replaced by its default.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    const char* history_mb;  // LUMEQ_HISTORY_MB, or null for none
    int code;
    std::string err;
  } cases[] = {
      {"an option", {"--nope"}, "", nullptr, 2, "walker: unknown option \"--nope\" (try --help)\n"},
      {"the display", {}, example("graph-small.txt"), nullptr, 1,
       "walker: no display to show the windows on: the DISPLAY variable is not set\n"},
      {"a setting", {"--headless"}, example("graph-small.txt"), "abc", 0,
       "walker: LUMEQ_HISTORY_MB must be a whole number of megabytes from 0 to 1073741824; \"abc\" is not, so "
       "the default of 256 is used\n"},
      {"the input", {"--headless"}, "", nullptr, 2, "walker: standard input ended while the program waits for a line\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.history_mb != nullptr) setenv("LUMEQ_HISTORY_MB", c.history_mb, 1);
    // run() would look the name up with e2e::binary, which is not where the link is.
    e2e::ProgramRun p(walker, c.input, c.args, false);
    const std::optional<int> code = p.wait_exit(kTimeoutMs);
    unsetenv("LUMEQ_HISTORY_MB");
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(p.err(), c.err);
  }
}

TEST(CommandLine, HelpListsEveryOptionAndNeedsNoDisplay) {
  const Ended e = run("timequery", "", {"--help"});
  EXPECT_EQ(e.code, 0);
  // Searching backwards from position 0 can only match at the start, so this asks whether the text
  // begins with the usage line.
  EXPECT_EQ(e.out.rfind("Usage: timequery [OPTION]...\n", 0), 0u) << e.out;
  for (const char* option : {"--headless", "--record FILE", "--fps N", "--start", "--trace FILE", "--replay FILE", "--help", "--version", ".gif", ".mp4",
                             ".webm"}) {
    EXPECT_NE(e.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(e.err, "");
}

TEST(CommandLine, HelpOfEachProgramStartsWithItsOwnParagraph) {
  const struct {
    const char* program;
    const char* paragraph_starts;
  } cases[] = {
      {"depthwalk", "Animates a depth-first search over a graph typed into its console"},
      {"breadthwalk", "Animates a breadth-first search from vertex 0"},
      {"timequery", "Animates ten queries on time-sensitive records"},
      {"bubblesort", "Animates a bubble sort of the numbers typed into its console"},
  };
  for (const auto& c : cases) {
    const Ended e = run(c.program, "", {"--help"});
    EXPECT_EQ(e.code, 0) << c.program;
    const std::string head = "Usage: " + std::string(c.program) + " [OPTION]...\n" + c.paragraph_starts;
    // The paragraph must follow the usage line directly, with no blank line between them.
    EXPECT_EQ(e.out.rfind(head, 0), 0u) << e.out;
    // The input format is part of it: each graph program names its vertex count's limit.
    if (std::string(c.program).find("walk") != std::string::npos) {
      EXPECT_NE(e.out.find("at most 100 (7)"), std::string::npos) << c.program;
    }
  }
}

TEST(CommandLine, VersionNamesTheProgramAndTheFrameworksVersionAndNeedsNoDisplay) {
  for (const char* program : {"depthwalk", "timequery"}) {
    const Ended e = run(program, "", {"--version"});
    EXPECT_EQ(e.code, 0) << program;
    // The literals are joined at compile time, so LUMEQ_VERSION has to be a macro for a string
    // literal.
    EXPECT_EQ(e.out, std::string(program) + " (Lumeq) " LUMEQ_VERSION "\n");
    EXPECT_EQ(e.err, "") << program;
  }
}

TEST(CommandLine, MistakesGiveOneLineAndExitTwoBeforeAnyWindow) {
  // Without a display a window would end the program with code 1: code 2 shows it stopped first.
  const struct {
    std::vector<std::string> args;
    // All of standard error, with the program's name and the line end.
    const char* says;
  } cases[] = {
      {{"--bogus"}, "depthwalk: unknown option \"--bogus\" (try --help)\n"},
      {{"-x"}, "depthwalk: unknown option \"-x\" (try --help)\n"},
      {{"--headless=yes"}, "depthwalk: unknown option \"--headless=yes\" (try --help)\n"},
      {{"--record"}, "depthwalk: --record needs the name of the file to record to (try --help)\n"},
      {{"--record="}, "depthwalk: --record needs the name of the file to record to (try --help)\n"},
      {{"--fps", "30"}, "depthwalk: --fps sets the frame rate of a recording: it needs --record FILE\n"},
      {{"--record", "x.gif", "--fps", "0"},
       "depthwalk: --fps needs a whole number of frames per second from 1 to 100, not \"0\"\n"},
      {{"--record", "x.gif", "--fps=12.5"},
       "depthwalk: --fps needs a whole number of frames per second from 1 to 100, not \"12.5\"\n"},
      {{"--record", "x.gif", "--fps"}, "depthwalk: --fps needs a whole number of frames per second from 1 to 100\n"},
      {{"--record", "a.gif", "--record", "b.gif"}, "depthwalk: --record is given twice: give it once (try --help)\n"},
      {{"--record=a.gif", "--record", "a.gif"}, "depthwalk: --record is given twice: give it once (try --help)\n"},
      {{"--record", "x.gif", "--fps", "30", "--fps=50"}, "depthwalk: --fps is given twice: give it once (try --help)\n"},
      {{"--trace", "a.jsonl", "--trace=-"}, "depthwalk: --trace is given twice: give it once (try --help)\n"},
      {{"--replay", "a.jsonl", "--replay", "a.jsonl"}, "depthwalk: --replay is given twice: give it once (try --help)\n"},
      {{"--record", "x.gif", "--record-scale", "5"}, "depthwalk: --record-scale needs a whole number from 1 to 4, not \"5\"\n"},
      {{"--record-scale", "2"}, "depthwalk: --record-scale sets how a recording is made: it needs --record FILE\n"},
      {{"--record", "x.mp4", "--quality=best"}, "depthwalk: --quality needs crisp or web, not \"best\"\n"},
      {{"--record", "x.mp4", "--quality=crisp", "--quality", "web"},
       "depthwalk: --quality is given twice: give it once (try --help)\n"},
      {{"--headless", "--console", "--trace", "-"},
       "depthwalk: --console and --trace - both write to standard output: give --trace a file\n"},
  };
  // Among the cases: an empty name after "=" counts as a missing one, an option given twice is
  // refused in either spelling and even with equal values, and a recording setting needs --record
  // although its own value is valid.
  for (const auto& c : cases) {
    const Ended e = run("depthwalk", "", c.args);
    EXPECT_EQ(e.code, 2) << c.args[0];
    EXPECT_EQ(e.err, c.says) << c.args[0];
    EXPECT_EQ(e.out, "") << c.args[0];
  }
}

TEST(Recording, NamesAndPlacesThatCannotTakeARecordingGiveOneLineExitTwoAndLeaveNoFile) {
  // The process number keeps test processes that run side by side out of each other's folders.
  const std::string dir = testing::TempDir() + "lumeq-e2e-record-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0777);
  mkdir((dir + "/full").c_str(), 0777);
  std::FILE* f = std::fopen((dir + "/full/kept.txt").c_str(), "w");
  std::fclose(f);
  // Writing to /dev/full fails as a full disk does. Where the device is missing, the two cases
  // that need it are skipped and their links are not expected below.
  const bool have_full = access("/dev/full", W_OK) == 0;
  if (have_full) {
    // The links give the device names with accepted endings, so these cases get past the check of
    // the name and fail on writing.
    symlink("/dev/full", (dir + "/disk.gif").c_str());
    symlink("/dev/full", (dir + "/disk.mp4").c_str());
  }
  const struct {
    std::string file;
    std::string says;
    bool needs_full;
  } cases[] = {
      {dir + "/run.avi", "depthwalk: cannot record to \"" + dir + "/run.avi\": the name must end in .gif, .mp4 or .webm, or in / for a folder of PNG frames\n", false},
      {dir + "/run", "depthwalk: cannot record to \"" + dir + "/run\": the name must end in .gif, .mp4 or .webm, or in / for a folder of PNG frames\n", false},
      {dir + "/missing/run.gif", "depthwalk: cannot write " + dir + "/missing/run.gif: No such file or directory\n", false},
      {dir + "/full/", "depthwalk: cannot record frames to " + dir + "/full/: the folder is not empty\n", false},
      {dir + "/disk.gif", "depthwalk: cannot write " + dir + "/disk.gif: No space left on device\n", true},
      {dir + "/disk.mp4", "depthwalk: cannot write " + dir + "/disk.mp4: No space left on device\n", true},
  };
  for (const auto& c : cases) {
    if (c.needs_full && !have_full) continue;
    const Ended e = run("depthwalk", example("graph-small.txt"), {"--headless", "--record", c.file});
    EXPECT_EQ(e.code, 2) << c.file;
    EXPECT_EQ(e.err, c.says) << c.file;
  }
  // Nothing was made but what the test made itself.
  std::vector<std::string> left;
  // The walk goes into full/ as well, so a frame left beside kept.txt would be found.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) left.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted to match the lists below,
  // which are written in sorted order.
  std::sort(left.begin(), left.end());
  std::vector<std::string> made{"full", "kept.txt"};
  if (have_full) made = {"disk.gif", "disk.mp4", "full", "kept.txt"};
  EXPECT_EQ(left, made);
  // Reached after failed checks too, since EXPECT does not leave the test. Links are removed
  // without touching the device behind them.
  std::filesystem::remove_all(dir);
}

TEST(Recording, TheOneCommandRenderWritesTheFileAndNothingElse) {
  const std::string dir = testing::TempDir() + "lumeq-e2e-render-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0777);
  // The rate of 50 comes back in the line matched below, which shows that the option reached the
  // recording.
  const Ended e = run("breadthwalk", example("graph-small.txt"), {"--headless", "--record", dir + "/run.gif", "--fps", "50"});
  EXPECT_EQ(e.code, 0) << e.err;
  // No progress line when standard error is not a terminal: only what was written.
  EXPECT_TRUE(std::regex_match(e.err, std::regex("breadthwalk: wrote " + dir + "/run.gif: [0-9]+ frames, [0-9.]+ s at 50 fps, [0-9]+ KB\n")))
      << e.err;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) left.push_back(entry.path().filename());
  // A single entry also rules out temporary files left beside the finished recording.
  EXPECT_EQ(left, std::vector<std::string>{"run.gif"});
  std::filesystem::remove_all(dir);
}

}  // namespace
