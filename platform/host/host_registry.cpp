// The registry of hosts linked into the program, and host(): the one it runs on.
#include "platform/host/host_registry.h"

#include <algorithm>
#include <cstdlib>

#include "platform/process/program_lines.h"

namespace platform {

HostRegistration::HostRegistration(const char* name, int preference, HostInstance instance) {
  host_registry().add(name, preference, instance);
}

void HostRegistry::add(const char* name, int preference, HostInstance instance) {
  const auto later = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.preference < preference; });
  entries_.insert(later, Entry{name, preference, instance});
}

const HostRegistry::Entry* HostRegistry::find(std::string_view name) const {
  for (const Entry& e : entries_) {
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
  const Entry* entry = chosen_.empty() ? (entries_.empty() ? nullptr : &entries_.front()) : find(chosen_);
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
  for (const Entry& e : entries_) out.push_back(e.name);
  return out;
}

HostRegistry& host_registry() {
  // Built on first use: the hosts' registrations run during static initialisation, in an order
  // between files that nothing fixes.
  static HostRegistry* const registry = new HostRegistry;
  return *registry;
}

Host& host() {
  if (Host* h = host_registry().current()) return *h;
  // Only a build that links no host at all gets here.
  program_error_line("no host is linked into this program");
  std::exit(1);
}

}  // namespace platform
