// The table of the hosts built into a program, most preferred first: a display first, so that
// programs show their windows by default, and the headless host, which runs when chosen by
// name. The build compiles this file once for each set of hosts a program can be linked with,
// with LUMEQ_HOST_<NAME> set for each host in the set (platform/CMakeLists.txt).
#include "platform/host/host_registry.h"

namespace platform {

namespace {

constexpr HostEntry kBuiltInHosts[] = {
#if LUMEQ_HOST_SDL
    {"sdl", sdl_host_instance},
#endif
#if LUMEQ_HOST_WEB
    {"web", web_host_instance},
#endif
#if LUMEQ_HOST_HEADLESS
    {"headless", headless_host_instance},
#endif
};

}  // namespace

std::span<const HostEntry> built_in_hosts() { return kBuiltInHosts; }

}  // namespace platform
