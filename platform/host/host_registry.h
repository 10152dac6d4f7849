// The hosts a program can run on, chosen at run time from the table of those built into it
// (host_table.cpp): the program may pick one by name before the first window; otherwise the
// first in the table runs (the SDL host where it is built in, so programs show a display by
// default).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform {

// The host behind a name; created on first call, never destroyed. Only the chosen host's is ever
// called, so a host that needs a display does not look for one unless it is chosen.
using HostInstance = Host& (*)();

struct HostEntry {
  const char* name;
  HostInstance instance;
};

// The hosts built into this program, most preferred first. The one host table the program is
// linked with defines it (platform/CMakeLists.txt builds a table for each set of hosts).
std::span<const HostEntry> built_in_hosts();

// Each host's instance, defined beside the host.
Host& sdl_host_instance();
Host& web_host_instance();
Host& headless_host_instance();

// A set of hosts and the choice among them. The program has one (host_registry()); tests can make
// their own with hosts of their own.
class HostRegistry {
 public:
  explicit HostRegistry(std::span<const HostEntry> hosts) : entries_(hosts.begin(), hosts.end()) {}
  // Picks the named host for every later host() call. False when no host has that name, or when
  // another host is already running: windows cannot move between hosts.
  bool choose(std::string_view name);
  // The chosen host, or the most preferred one; null when there is none.
  Host* current();
  std::string current_name() const;    // empty before current() first ran
  std::vector<std::string> names() const;  // most preferred first

 private:
  const HostEntry* find(std::string_view name) const;
  std::vector<HostEntry> entries_;  // most preferred first
  std::string chosen_;        // empty: none chosen by name
  std::string running_name_;
  Host* running_ = nullptr;
};

// The program's registry: the hosts built into it.
HostRegistry& host_registry();

}  // namespace platform
