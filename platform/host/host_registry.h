// The hosts a program can run on, chosen at run time: every host linked in registers itself under
// a name, and the program may pick one by name before the first window; otherwise the most
// preferred one runs (the SDL host where it is linked, so programs show a display by default).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/host/host.h"

namespace platform {

// The host behind a name; created on first call, never destroyed. Only the chosen host's is ever
// called, so a host that needs a display does not look for one unless it is chosen.
using HostInstance = Host& (*)();

// The hosts are linked as object libraries, so a static HostRegistration in a host's own file is
// always part of the program and runs before main.
struct HostRegistration {
  // Higher preference wins when no host is chosen by name.
  HostRegistration(const char* name, int preference, HostInstance instance);
};

// A set of hosts and the choice among them. The program has one (host_registry()); tests can make
// their own with hosts of their own.
class HostRegistry {
 public:
  void add(const char* name, int preference, HostInstance instance);
  // Picks the named host for every later host() call. False when no host has that name, or when
  // another host is already running: windows cannot move between hosts.
  bool choose(std::string_view name);
  // The chosen host, or the most preferred one; null when none is registered.
  Host* current();
  std::string current_name() const;    // empty before current() first ran
  std::vector<std::string> names() const;  // most preferred first

 private:
  struct Entry {
    std::string name;
    int preference;
    HostInstance instance;
  };
  const Entry* find(std::string_view name) const;
  std::vector<Entry> entries_;  // most preferred first
  std::string chosen_;        // empty: none chosen by name
  std::string running_name_;
  Host* running_ = nullptr;
};

// The program's registry: the hosts linked into it.
HostRegistry& host_registry();

}  // namespace platform
