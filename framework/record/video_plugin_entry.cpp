// The entry of the video encoders' plugin (lumeq-video.so): the one symbol it exports.
#include <cstring>
#include <type_traits>

#include "framework/record/video_plugin_internal.h"

// Checks that caller and plugin agree, then makes the writer the container names and releases it
// as a raw pointer, the form the C entry returns.
extern "C" __attribute__((visibility("default"))) FrameWriter* lumeq_video_writer(int interface,
                                                                                 std::size_t settings_size,
                                                                                 std::size_t surface_size,
                                                                                 const char* container) {
  // The sizes catch a changed layout even under an unchanged interface number; the null test must
  // precede strcmp.
  if (interface != kVideoPluginInterface || settings_size != sizeof(RecordSettings) ||
      surface_size != sizeof(platform::Surface) || container == nullptr) {
    return nullptr;
  }
  if (std::strcmp(container, "mp4") == 0) return make_mp4_writer().release();
  if (std::strcmp(container, "webm") == 0) return make_webm_writer().release();
  return nullptr;
}

// dlsym's result is cast unchecked, so only this catches a differing signature.
static_assert(std::is_same_v<decltype(&lumeq_video_writer), VideoPluginEntry>,
              "the entry and the programs' call of it must agree");
