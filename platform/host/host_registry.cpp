// The registry of the hosts built into the program, and host(): the one it runs on.
#include "platform/host/host_registry.h"

#include <cstdio>
#include <cstdlib>

#include "platform/process/program_lines.h"

namespace platform {

const HostEntry* HostRegistry::find(std::string_view name) const {
  for (const HostEntry& e : entries_) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool HostRegistry::choose(std::string_view name) {
  if (find(name) == nullptr) return false;
  if (running_ != nullptr) return name == running_name_;
  chosen_ = name;
  return true;
}

Host* HostRegistry::current() {
  if (running_ != nullptr) return running_;
  const HostEntry* entry = chosen_.empty() ? (entries_.empty() ? nullptr : &entries_.front()) : find(chosen_);
  if (entry == nullptr) return nullptr;
  running_name_ = entry->name;
  running_ = &entry->instance();
  return running_;
}

std::string HostRegistry::current_name() const {
  return running_name_;
}

std::vector<std::string> HostRegistry::names() const {
  std::vector<std::string> out;
  for (const HostEntry& e : entries_) out.push_back(e.name);
  return out;
}

HostRegistry& host_registry() {
  // Never destroyed, so that the host outlives every static object that may still use it at exit.
  static HostRegistry* const registry = new HostRegistry(built_in_hosts());
  return *registry;
}

Host& host() {
  if (Host* h = host_registry().current()) return *h;
  // Only a build that links no host at all gets here.
  program_error_line("no host is linked into this program");
  std::exit(1);
}

}  // namespace platform
