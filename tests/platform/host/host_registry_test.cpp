// Choosing the host at run time: the table's first when none is named, a name before the first
// use, and no switch once a host runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/host_registry.h"

namespace {

namespace pw = platform;

// Hosts that are never driven: only which instance the registry hands out matters.
class IdleHost final : public pw::Host {
 public:
  // A fixed id is enough, since no test opens a window through these hosts.
  pw::HostWindowId create_window(const char*, int, int, int, int, bool) override { return 1; }
  void destroy_window(pw::HostWindowId) override {}
  void show_window(pw::HostWindowId, bool) override {}
  void move_window(pw::HostWindowId, int, int, int, int) override {}
  void set_title(pw::HostWindowId, const char*) override {}
  void take_keyboard(pw::HostWindowId) override {}
  void set_pointer(pw::PointerShape) override {}
  void present(pw::HostWindowId, const pw::Surface&, const pw::PixelRect*, int) override {}
  bool next_event(pw::HostEvent&, int) override { return false; }
  void sleep_ms(int) override {}
  std::uint64_t now_ms() override { return 0; }
};

// These count calls of the factory functions, not constructions: the host inside is static and
// built once, but each call adds one. A test that calls screen_host() itself to compare addresses
// raises the count too, so only the count of the host it never names can be expected to be 0.
int created_screen = 0;
int created_memory = 0;
// Returns the same instance on each call, which lets tests compare its address with what the
// registry hands out.
pw::Host& screen_host() {
  static IdleHost h;
  ++created_screen;
  return h;
}
pw::Host& memory_host() {
  static IdleHost h;
  ++created_memory;
  return h;
}
pw::Host& web_host() {
  static IdleHost h;
  return h;
}

// The order is the preference: with no name chosen, "screen" runs because it stands first.
constexpr pw::HostEntry kHosts[] = {{"screen", screen_host}, {"web", web_host}, {"memory", memory_host}};

class HostRegistry : public ::testing::Test {
 protected:
  // The counters outlive a test, so each one starts them again from 0.
  void SetUp() override {
    created_screen = 0;
    created_memory = 0;
  }
  // A new registry for each test, as a choice or a running host would otherwise carry over.
  pw::HostRegistry registry{kHosts};
};

TEST_F(HostRegistry, ListsHostsMostPreferredFirstAndRunsThatOneByDefault) {
  EXPECT_EQ(registry.names(), (std::vector<std::string>{"screen", "web", "memory"}));
  // Listing the names starts nothing: the current name stays empty until current() is first
  // called.
  EXPECT_EQ(registry.current_name(), "");
  EXPECT_EQ(registry.current(), &screen_host());
  EXPECT_EQ(registry.current_name(), "screen");
  EXPECT_EQ(created_memory, 0) << "a host that is not chosen is never created";
}

TEST_F(HostRegistry, RunsTheHostChosenByNameAndNeverCreatesTheOthers) {
  EXPECT_TRUE(registry.choose("memory"));
  EXPECT_EQ(registry.current(), &memory_host());
  EXPECT_EQ(registry.current_name(), "memory");
  EXPECT_EQ(created_screen, 0);
}

TEST_F(HostRegistry, RefusesUnknownNamesAndKeepsTheEarlierChoice) {
  // Names must match exactly: a capital, a trailing space or an empty name is refused.
  for (const char* name : {"", "sdl", "Memory", "memory "}) {
    EXPECT_FALSE(registry.choose(name)) << '"' << name << '"';
  }
  EXPECT_TRUE(registry.choose("memory"));
  // A refused name leaves the choice of "memory" in place rather than falling back to the first
  // entry.
  EXPECT_FALSE(registry.choose("nothing"));
  EXPECT_EQ(registry.current(), &memory_host());
}

TEST_F(HostRegistry, CannotSwitchOnceAHostRuns) {
  // This first call is what starts the host and fixes the choice; before it, choose("memory")
  // would succeed.
  ASSERT_EQ(registry.current(), &screen_host());
  EXPECT_FALSE(registry.choose("memory"));
  EXPECT_TRUE(registry.choose("screen")) << "choosing the running host again is no switch";
  EXPECT_EQ(registry.current(), &screen_host());
  EXPECT_EQ(created_memory, 0);
}

TEST(HostRegistryEmpty, HasNoHost) {
  // With an empty table there is no first entry to fall back on, so current() gives null and
  // callers must allow for it.
  pw::HostRegistry registry{std::span<const pw::HostEntry>{}};
  EXPECT_EQ(registry.current(), nullptr);
  EXPECT_FALSE(registry.choose("headless"));
}

// The test binary is built with the headless host alone: it is the one host() runs on.
TEST(ProgramHostRegistry, TestsRunOnTheHeadlessHost) {
  EXPECT_EQ(pw::host_registry().names(), std::vector<std::string>{"headless"});
  // host() and the registry must agree on one instance. The name is checked after this, since it
  // is empty until a host runs.
  EXPECT_EQ(&pw::host(), pw::host_registry().current());
  EXPECT_EQ(pw::host_registry().current_name(), "headless");
}

}  // namespace
