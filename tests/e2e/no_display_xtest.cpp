// Starting a program without a display: one plain line that names what is missing, exit code 1,
// nothing else on either stream. And a display that is there but resetting between clients,
// which refuses a connection now and then, is waited for rather than reported missing.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/e2e/support/program_run.h"
#include "tests/support/xvfb.h"

namespace {

const char* const kPrograms[] = {"depthwalk", "breadthwalk", "timequery"};

// A display number no server has taken.
std::string free_display() {
  for (int n = 990; n > 100; --n) {
    struct stat info{};
    const std::string number = std::to_string(n);
    if (stat(("/tmp/.X11-unix/X" + number).c_str(), &info) != 0 && stat(("/tmp/.X" + number + "-lock").c_str(), &info) != 0) {
      return ":" + number;
    }
  }
  return ":990";
}

class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only DISPLAY decides here; what else a desktop session sets must not reach the program.
    for (const char* name : {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) unsetenv(name);
  }
};

TEST_F(NoDisplay, SaysWhichDisplayIsMissingInOneLine) {
  const std::string absent = free_display();
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    const xvfb::RunResult unset = xvfb::run("", {e2e::binary(program)});
    EXPECT_EQ(unset.status, 1);
    EXPECT_EQ(unset.err, std::string(program) + ": no display to show the windows on: the DISPLAY variable is not set\n");
    EXPECT_EQ(unset.out, "");

    const xvfb::RunResult unreachable = xvfb::run(absent, {e2e::binary(program)});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.err,
              std::string(program) + ": cannot open the display \"" + absent + "\" named by the DISPLAY variable\n");
    EXPECT_EQ(unreachable.out, "");
  }
}

// One entry of an authority file: a MIT-MAGIC-COOKIE-1 cookie for display number number ("" for
// any) at any address, in the file's big-endian, length-prefixed form.
std::string authority_entry(const std::string& number, const std::string& cookie) {
  auto counted = [](const std::string& bytes) {
    return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
  };
  return std::string("\xff\xff", 2) + counted("") + counted(number) + counted("MIT-MAGIC-COOKIE-1") + counted(cookie);
}

// A server that wants a cookie, asked without the right one: it answers with a refusal, which
// asking again cannot change. One line of the program's own, at once, and exit code 1.
TEST_F(NoDisplay, ADisplayThatRefusesTheConnectionForItsCookieGivesOneLine) {
  if (!xvfb::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb (scripts/setup installs it)";
  const std::string server_cookie(16, 'k');
  xvfb::Server wary(640, 480, xvfb::Server::Reset::Never, e2e::write_temp_file(authority_entry("", server_cookie)));
  ASSERT_TRUE(wary.started()) << wary.error();
  const std::string number = wary.display().substr(1);
  const struct {
    const char* what;
    std::string authority;  // the file XAUTHORITY names
  } cases[] = {
      {"no such file", testing::TempDir() + "lumeq-no-such-authority"},
      {"a wrong cookie", e2e::write_temp_file(authority_entry(number, std::string(16, 'w')))},
      {"no cookie for this display", e2e::write_temp_file(authority_entry(number + "9", server_cookie))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setenv("XAUTHORITY", c.authority.c_str(), 1);
    const xvfb::RunResult refused = xvfb::run(wary.display(), {e2e::binary("depthwalk")});
    unsetenv("XAUTHORITY");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "depthwalk: the display \"" + wary.display() + "\" refused the connection: authorization required\n");
    EXPECT_EQ(refused.out, "");
  }
  // The right cookie lets the program in: what refused it was the cookie alone.
  setenv("XAUTHORITY", e2e::write_temp_file(authority_entry(number, server_cookie)).c_str(), 1);
  e2e::ProgramRun program(e2e::binary("depthwalk"), e2e::write_temp_file("101\n"),
                          e2e::RunSettings{{}, wary.display(), e2e::StandardStreams::Files});
  unsetenv("XAUTHORITY");
  EXPECT_EQ(program.wait_exit(20000), 0);
  EXPECT_EQ(program.err(), "Too many vertices.  Try a smaller number.\n");
}

// An X server resetting between clients (as one without -noreset does when its last client
// leaves) closes the connections that arrive meanwhile. Here a stand-in socket under the
// display's name takes the program's first connection and closes it, then hands the name over
// to a real server: the program must try again and come up, not report the display missing.
TEST_F(NoDisplay, AServerThatDropsTheFirstConnectionIsTriedAgain) {
  if (!xvfb::have_program("Xvfb")) GTEST_SKIP() << "needs Xvfb (scripts/setup installs it)";
  xvfb::Server real(640, 480);
  ASSERT_TRUE(real.started()) << real.error();
  const std::string name = free_display();
  const std::string path = "/tmp/.X11-unix/X" + name.substr(1);
  const std::string real_path = "/tmp/.X11-unix/X" + real.display().substr(1);

  const int stand_in = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(stand_in, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(stand_in, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
  ASSERT_EQ(listen(stand_in, 8), 0);

  // A count above the limit: the program opens the display, makes its windows, prints the
  // line and ends by itself with exit code 0.
  e2e::ProgramRun program(e2e::binary("depthwalk"), e2e::write_temp_file("101\n"), e2e::RunSettings{{}, name, e2e::StandardStreams::Files});
  pollfd waiting{stand_in, POLLIN, 0};
  const bool tried = poll(&waiting, 1, 20000) == 1;
  if (tried) close(accept(stand_in, nullptr, nullptr));  // dropped, as by a reset
  unlink(path.c_str());
  close(stand_in);
  const bool handed_over = symlink(real_path.c_str(), path.c_str()) == 0;
  const std::optional<int> code = program.wait_exit(20000);
  unlink(path.c_str());

  ASSERT_TRUE(tried) << "the program never connected";
  ASSERT_TRUE(handed_over) << std::strerror(errno);
  ASSERT_TRUE(code.has_value()) << "the program did not end";
  EXPECT_EQ(*code, 0);
  EXPECT_EQ(program.err(), "Too many vertices.  Try a smaller number.\n");
}

}  // namespace
