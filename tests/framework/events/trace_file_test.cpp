// Reading traces: how each line's values are tagged for the registry's check, every kind of
// line that is no registration or event, and the file and line a mistake is reported at.
#include "framework/events/trace_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

// Hands trace text to parse_trace_line a line at a time and to read_trace as whole files, and
// compares the steps or the error text that result. The file tests expect the same reasons as the
// line tests, with the path and line number put in front. Files are written in binary mode so that
// CR LF and a missing last line end reach the reader unchanged. The output stream is a temporary,
// closed at the end of its statement, so the bytes are on disk before the path is returned.
std::string write_file(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(TraceFile, LinesBecomeRegistrationsAndTaggedSends) {
  Trace trace;
  std::string error;
  // All five lines go into one trace, and each appends a step, so the indexes below follow this
  // order. The last line gives "values" before "event" to show that the order of keys does not
  // matter.
  for (const char* line : {
           R"({"register":"VISIT","signature":"dd"})",
           R"({"register":"WAIT"})",
           R"({"register":"","signature":""})",
           R"({"event":"VERTEX","values":[3,0.25,1e2,-0,"t\u00e9xt",null],"frame":57})",
           R"({"values":[],"event":"WAIT"})",
       }) {
    ASSERT_TRUE(parse_trace_line(line, &trace, &error)) << line << ": " << error;
  }
  ASSERT_EQ(trace.steps.size(), 5u);
  EXPECT_TRUE(trace.steps[0].registration);
  EXPECT_EQ(trace.steps[0].name, "VISIT");
  EXPECT_EQ(trace.steps[0].signature, "dd");
  // A registration without a signature leaves the optional empty, which stays distinct from the ""
  // given in the third line.
  EXPECT_FALSE(trace.steps[1].signature.has_value());
  EXPECT_EQ(trace.steps[2].name, "");
  EXPECT_EQ(trace.steps[2].signature, "");

  const TraceStep& vertex = trace.steps[3];
  EXPECT_FALSE(vertex.registration);
  ASSERT_EQ(vertex.values.size(), 6u);
  EXPECT_EQ(vertex.values[0].letter, 'd');
  EXPECT_EQ(vertex.values[0].integer, 3);
  EXPECT_EQ(vertex.values[0].real, 3.0);  // a whole number also fills an f slot
  EXPECT_EQ(vertex.values[1].letter, 'f');
  EXPECT_EQ(vertex.values[1].real, 0.25);
  EXPECT_EQ(vertex.values[2].letter, 'f');  // an exponent makes it a double
  EXPECT_EQ(vertex.values[3].letter, 'f');  // and so does a minus zero, which an int cannot hold
  EXPECT_TRUE(std::signbit(vertex.values[3].real));
  EXPECT_EQ(vertex.values[4].letter, 's');
  EXPECT_STREQ(vertex.values[4].text, "t\xc3\xa9xt");
  // A JSON null is a string value with a null pointer as its text, so it still takes up a place
  // among the six values.
  EXPECT_EQ(vertex.values[5].letter, 's');
  EXPECT_EQ(vertex.values[5].text, nullptr);
  EXPECT_TRUE(trace.steps[4].values.empty());
}

// There are two kinds of refusal: text that is not JSON, which passes on parse_json's message and
// column, and valid JSON of the wrong shape. Unknown keys are refused by name, so a misspelt
// "value" is not silently dropped. Values are counted from 1: in [1,true] the culprit is value 2.
// A signature may be left out but may not be null.
TEST(TraceFile, LinesThatAreNoRegistrationOrEventAreRefusedWithTheReason) {
  const std::string neither = "not a registration or an event: ";
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {R"({"event":"VISIT","values":[1,2])", "not JSON: ',' or '}' is missing at column 32"},
      {"VISIT 1 2", "not JSON: not a JSON value at column 1"},
      {"", "not JSON: a value is missing at column 1"},
      {R"({"event":"VISIT",})", "not JSON: a key in quotes is missing at column 18"},
      {R"({"event":"A","event":"B"})", "not JSON: a key given twice at column 14"},
      {R"({"event":"A\u0000B"})", "not JSON: \\u0000 in a string at column 12"},
      {R"(["VISIT",1,2])", neither + "not a JSON object"},
      {R"("VISIT")", neither + "not a JSON object"},
      {R"({})", neither + "it has neither \"register\" nor \"event\""},
      {R"({"name":"VISIT"})", neither + "it has neither \"register\" nor \"event\""},
      {R"({"register":"A","event":"A"})", neither + "both \"register\" and \"event\""},
      {R"({"register":3})", neither + "\"register\" must be a string"},
      {R"({"register":null})", neither + "\"register\" must be a string"},
      {R"({"register":"A","signature":["d"]})", neither + "\"signature\" must be a string"},
      {R"({"register":"A","signature":null})", neither + "\"signature\" must be a string"},
      {R"({"register":"A","values":[1]})", neither + "a registration has no \"values\""},
      {R"({"event":["VISIT"]})", neither + "\"event\" must be a string"},
      {R"({"event":"A","values":3})", neither + "\"values\" must be a list"},
      {R"({"event":"A","values":[1,true]})", neither + "value 2 is neither a number nor a string"},
      {R"({"event":"A","values":[[1]]})", neither + "value 1 is neither a number nor a string"},
      {R"({"event":"A","values":[{"x":1}]})", neither + "value 1 is neither a number nor a string"},
      {R"({"event":"A","frame":1.5})", neither + "\"frame\" must be a whole number"},
      {R"({"event":"A","frame":"57"})", neither + "\"frame\" must be a whole number"},
      {R"({"event":"A","value":[1]})", neither + "an event has no \"value\""},
      {R"({"event":"A","signature":"d"})", neither + "an event has no \"signature\""},
  };
  for (const auto& c : cases) {
    Trace trace;
    std::string error;
    EXPECT_FALSE(parse_trace_line(c.line, &trace, &error)) << c.line;
    EXPECT_EQ(error, c.error) << c.line;
    // A refused line must not leave a half-built step behind.
    EXPECT_TRUE(trace.steps.empty()) << c.line;
  }
}

TEST(TraceFile, AMistakeNamesTheFileAndTheLineAndNothingIsKept) {
  const std::string good = R"({"register":"WAIT"})" "\n" R"({"event":"WAIT"})" "\n";
  // The blank line fails at column 1 and the lone CR at column 2, because the CR is passed over as
  // white space before the value is found missing. The last case has no line end, and its line is
  // still read and reported.
  const struct {
    std::string bytes;
    std::string error;  // after the path
  } cases[] = {
      {good + "{\"event\":1}\n" + good, ":3: not a registration or an event: \"event\" must be a string"},
      {good + "\n" + good, ":3: not JSON: a value is missing at column 1"},      // a blank line
      {good + "\r\n", ":3: not JSON: a value is missing at column 2"},          // a CR alone
      {good + R"({"event":"WAIT"} x)", ":3: not JSON: more text after the value at column 18"},
  };
  for (const auto& c : cases) {
    const std::string path = write_file("bad_trace.jsonl", c.bytes);
    Trace trace;
    std::string error;
    EXPECT_FALSE(read_trace(path, &trace, &error));
    EXPECT_EQ(error, path + c.error);
    // The two good lines before the mistake were valid, yet no steps remain: a caller gets the
    // whole trace or none of it.
    EXPECT_TRUE(trace.steps.empty());
  }
  Trace trace;
  std::string error;
  // No line was read, so the message has the system's reason in place of a line number.
  EXPECT_FALSE(read_trace(testing::TempDir() + "no_such_trace.jsonl", &trace, &error));
  EXPECT_EQ(error, "cannot read the trace " + testing::TempDir() + "no_such_trace.jsonl: No such file or directory");
}

// An empty file is a valid trace of no steps, unlike a blank line, which is refused. The line end
// after the last line is optional and does not count as a further, empty line.
TEST(TraceFile, LineEndsAndAnEmptyFile) {
  const struct {
    std::string bytes;
    std::size_t steps;
  } cases[] = {
      {"", 0},
      {R"({"event":"WAIT"})", 1},                          // no end of line after the last
      {R"({"event":"WAIT"})" "\r\n" R"({"event":"WAIT"})" "\r\n", 2},  // CR LF
  };
  for (const auto& c : cases) {
    Trace trace;
    std::string error;
    EXPECT_TRUE(read_trace(write_file("trace.jsonl", c.bytes), &trace, &error)) << error;
    EXPECT_EQ(trace.steps.size(), c.steps) << c.bytes;
  }
}

}  // namespace
