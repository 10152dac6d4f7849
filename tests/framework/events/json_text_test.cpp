// The traces' JSON: what the strict reader takes and refuses, and strings and doubles written
// so that they read back exactly.
#include "framework/events/json_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Feeds literal texts to parse_json and compares the value or the error it gives, then checks the
// two writers, append_json_string and append_json_number, by their exact output. What the writers
// produce goes back through parse_json by way of read_back and read_number, so the two directions
// are held to each other. Most tests walk a table and stream the row's text into the failure
// message, since the loop alone would not tell which row failed.
TEST(JsonText, ReadsEveryKindOfValue) {
  JsonValue v;
  std::string error;
  ASSERT_TRUE(parse_json(" {\"a\" : [1, -2.5e3, \"x\\ty\", null, true, false, {}, []]}\r\n", &v, &error)) << error;
  ASSERT_EQ(v.kind, JsonValue::Kind::Object);
  const JsonValue* a = v.Member("a");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->items.size(), 8u);
  EXPECT_TRUE(a->items[0].is_int);
  EXPECT_EQ(a->items[0].integer, 1);
  EXPECT_FALSE(a->items[1].is_int);
  EXPECT_EQ(a->items[1].number, -2500.0);
  EXPECT_EQ(a->items[2].text, "x\ty");
  EXPECT_EQ(a->items[3].kind, JsonValue::Kind::Null);
  EXPECT_TRUE(a->items[4].boolean);
  EXPECT_EQ(a->items[5].kind, JsonValue::Kind::Boolean);
  EXPECT_EQ(a->items[6].kind, JsonValue::Kind::Object);
  EXPECT_EQ(a->items[7].kind, JsonValue::Kind::Array);
  EXPECT_EQ(v.Member("b"), nullptr);
}

// Whether a number counts as an int depends on its spelling as well as its value: 3.0 and 1e2 are
// whole but written as doubles, and 2147483648 is one past the int range, so it is kept only as a
// double. An overflowing 1e999 reads as infinity and is no error.
TEST(JsonText, NumbersReadAsIntOnlyWhenWrittenAsAWholeNumberInRange) {
  const struct {
    const char* text;
    bool is_int;
    double value;
  } cases[] = {
      {"0", true, 0},           {"-7", true, -7},
      {"2147483647", true, 2147483647.0},   {"-2147483648", true, -2147483648.0},
      {"2147483648", false, 2147483648.0},  {"-0", false, -0.0},
      {"3.0", false, 3.0},      {"1e2", false, 100.0},
      {"1E-2", false, 0.01},    {"1e999", false, HUGE_VAL},
      {"Infinity", false, HUGE_VAL}, {"-Infinity", false, -HUGE_VAL},
  };
  for (const auto& c : cases) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parse_json(c.text, &v, &error)) << c.text << ": " << error;
    EXPECT_EQ(v.is_int, c.is_int) << c.text;
    EXPECT_EQ(v.number, c.value) << c.text;
    // -0.0 == 0.0 holds, so the comparison above cannot tell "-0" from "0"; the sign bit can.
    EXPECT_EQ(std::signbit(v.number), std::signbit(c.value)) << c.text;
    // Only int rows are cast, because converting 2147483648.0 or an infinity to int is undefined.
    if (c.is_int) {
      EXPECT_EQ(v.integer, static_cast<int>(c.value)) << c.text;
    }
  }
  // NaN is unequal even to itself, so it cannot be a row of the table, whose values are compared
  // with EXPECT_EQ.
  JsonValue nan;
  std::string error;
  ASSERT_TRUE(parse_json("NaN", &nan, &error));
  EXPECT_TRUE(std::isnan(nan.number));
}

// Columns count bytes from 1. Text that ends too early is reported one past its end, so three
// blanks give column 4, while a bad word or escape is reported where it starts: "tru" at 1, a lone
// surrogate at its backslash.
TEST(JsonText, RefusesWhatJsonDoesNotAllowAndSaysWhere) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "a value is missing at column 1"},
      {"   ", "a value is missing at column 4"},
      {"{\"a\":1,}", "a key in quotes is missing at column 8"},
      {"[1,]", "not a JSON value at column 4"},
      {"[1 2]", "',' or ']' is missing at column 4"},
      {"{\"a\" 1}", "':' is missing at column 6"},
      {"{'a':1}", "a key in quotes is missing at column 2"},
      {"{\"a\":1,\"a\":2}", "a key given twice at column 8"},
      {"01", "a number with a leading zero at column 2"},
      {"1.", "digits are missing after '.' at column 3"},
      {"1e+", "digits are missing in the exponent at column 4"},
      {".5", "not a JSON value at column 1"},
      {"+1", "not a JSON value at column 1"},
      {"-NaN", "not a JSON value at column 1"},
      {"nul", "not a JSON value at column 1"},
      {"tru", "not a JSON value at column 1"},
      {"\"open", "the string is not closed at column 6"},
      {"\"a\tb\"", "a control character in a string at column 3"},
      {"\"\\x\"", "not a JSON escape at column 3"},
      {"\"\\u12\"", "\\u needs four hexadecimal digits at column 6"},
      {"\"a\\u0000b\"", "\\u0000 in a string at column 3"},
      {"\"\\ud800\"", "a lone surrogate at column 2"},
      {"\"\\udc00\"", "a lone surrogate at column 2"},
      {"\"\\ud800\\u0041\"", "a lone surrogate at column 2"},
      {"\"\xc3\"", "a byte that is not UTF-8 at column 2"},
      {"\"\xc0\xaf\"", "a byte that is not UTF-8 at column 2"},      // overlong '/'
      {"\"\xed\xa0\x80\"", "a byte that is not UTF-8 at column 2"},  // a surrogate in UTF-8
      {"\"\xf4\x90\x80\x80\"", "a byte that is not UTF-8 at column 2"},  // beyond U+10FFFF
      {"{} {}", "more text after the value at column 4"},
      {"// note", "not a JSON value at column 1"},
  };
  for (const auto& c : cases) {
    JsonValue v;
    std::string error;
    EXPECT_FALSE(parse_json(c.text, &v, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // The limit is 64 open brackets. The closing brackets are all supplied, so depth is the only
  // mistake, and it is reported at the 65th opening bracket.
  std::string deep(65, '[');
  JsonValue v;
  std::string error;
  EXPECT_FALSE(parse_json(deep + std::string(65, ']'), &v, &error));
  EXPECT_EQ(error, "nested too deeply at column 65");
  EXPECT_TRUE(parse_json(std::string(64, '[') + std::string(64, ']'), &v, &error)) << error;
}

// Uses EXPECT and not ASSERT because ASSERT macros need a function returning void. After a failure
// the text is still returned, so the caller's comparison fails as well.
std::string read_back(const std::string& written) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(parse_json(written, &v, &error)) << written << ": " << error;
  EXPECT_EQ(v.kind, JsonValue::Kind::String) << written;
  return v.text;
}

TEST(JsonText, StringsReadBackToTheSameBytes) {
  const struct {
    std::string bytes;
    const char* written;
  } cases[] = {
      {"Depth First Search", "\"Depth First Search\""},
      {"quote \" and \\ slash /", "\"quote \\\" and \\\\ slash /\""},
      {"\n\t\r\b\f\x01\x1f", "\"\\n\\t\\r\\b\\f\\u0001\\u001f\""},
      {"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", "\"gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80\""},
      // Bytes that are no UTF-8: each alone, escaped so that it comes back as itself.
      {"a\xff" "b\xc3", "\"a\\udcffb\\udcc3\""},
      {"\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},
      {"\x7f", "\"\x7f\""},
      {"", "\"\""},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_string(out, c.bytes);
    EXPECT_EQ(out, c.written);
    EXPECT_EQ(read_back(out), c.bytes) << out;
  }
  // Every byte but NUL, alone and after every other.
  std::string all;
  for (int b = 1; b < 256; ++b) {
    all.push_back(static_cast<char>(b));
    all.push_back('x');
  }
  std::string out;
  append_json_string(out, all);
  EXPECT_EQ(read_back(out), all);
  // A pair of escapes is one character beyond the basic plane.
  EXPECT_EQ(read_back("\"\\ud83d\\ude00\""), "\xf0\x9f\x98\x80");
}

// The number field is filled for whole numbers too, so "3" comes back as 3.0.
double read_number(const std::string& written) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(parse_json(written, &v, &error)) << written << ": " << error;
  return v.number;
}

// With == a lost minus sign on zero would go unnoticed.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The shortest form has just enough digits to single out the double: 0.1 + 0.2 needs 17, as it is
// not the same double as 0.3, while 1.0 / 3.0 needs 16.
TEST(JsonText, DoublesReadBackToTheSameDoubleInTheirShortestForm) {
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {0.25, "0.25"},  {0.1, "0.1"},  {0.3, "0.3"},   {-0.0, "-0"},   {3.0, "3"},
      {1e21, "1e+21"}, {1.0 / 3.0, "0.3333333333333333"}, {0.1 + 0.2, "0.30000000000000004"},
      {DBL_MAX, "1.7976931348623157e+308"}, {DBL_MIN, "2.2250738585072014e-308"},
      {4.9406564584124654e-324, "5e-324"}, {1.5e-320, "1.5e-320"},
      {HUGE_VAL, "Infinity"}, {-HUGE_VAL, "-Infinity"},
  };
  for (const auto& c : cases) {
    std::string out;
    append_json_number(out, c.value);
    EXPECT_EQ(out, c.written);
    EXPECT_TRUE(same_bits(read_number(out), c.value)) << out;
  }
  std::string nan;
  append_json_number(nan, std::nan(""));
  EXPECT_EQ(nan, "NaN");
  // Doubles of every size, from their bits, subnormal ones among them.
  std::mt19937_64 random(27);
  // The generator's seed is fixed, so a failing value turns up again on the next run.
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    // The mask clears the eleven exponent bits and keeps the sign and the fraction.
    if (i % 4 == 0) bits &= 0x800FFFFFFFFFFFFFull;  // subnormal: fewer digits of their own
    double value;
    std::memcpy(&value, &bits, sizeof value);
    // Random exponent bits can be all ones, which gives an infinity or a NaN; "NaN" does not
    // record which NaN it was, so the bits could not be compared.
    if (!std::isfinite(value)) continue;
    std::string out;
    append_json_number(out, value);
    ASSERT_TRUE(same_bits(read_number(out), value)) << out;
  }
}

}  // namespace
