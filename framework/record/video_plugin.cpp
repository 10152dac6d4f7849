// The programs' side of the video encoders' plugin: found beside the program (as installed, and
// in the build tree, which has the same layout), else where the installed framework put it; opened
// the first time a video is recorded, and kept open to the end of the process (its writers'
// code lives in it).
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/record/video_plugin_internal.h"

// The plugin's folder as lumeq_add_program of the installed framework gives it to a program built
// outside this tree, wherever the framework was installed; null otherwise.
__attribute__((weak)) const char* lumeq_video_plugin_folder() { return nullptr; }

namespace {

// The folder of the running program, or "" when it cannot be read.
std::string program_folder() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  const std::string exe(path, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  return slash == std::string::npos ? "" : exe.substr(0, slash);
}

std::vector<std::string> plugin_folders() {
  std::vector<std::string> folders;
  if (const std::string beside = program_folder(); !beside.empty()) {
    folders.push_back(beside + "/" + LUMEQ_VIDEO_PLUGIN_FROM_PROGRAM);
  }
  if (const char* given = lumeq_video_plugin_folder(); given != nullptr && *given != '\0') folders.push_back(given);
  folders.push_back(LUMEQ_VIDEO_PLUGIN_INSTALLED);
  return folders;
}

struct Plugin {
  VideoPluginEntry entry = nullptr;
  std::string why;  // when entry is null
};

const Plugin& plugin() {
  static const Plugin loaded = [] {
    Plugin p;
    std::string looked;
    for (const std::string& folder : plugin_folders()) {
      const std::string file = folder + "/" + kVideoPluginFile;
      if (access(file.c_str(), F_OK) != 0) {
        looked += (looked.empty() ? "" : ", ") + folder;
        continue;
      }
      void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) {
        const char* reason = dlerror();
        p.why = "the video encoders cannot be loaded: " + std::string(reason != nullptr ? reason : file);
        return p;
      }
      const auto entry = reinterpret_cast<VideoPluginEntry>(dlsym(handle, kVideoPluginEntry));
      // A plugin of another build refuses to make a writer for this one.
      FrameWriter* probe =
          entry != nullptr ? entry(kVideoPluginInterface, sizeof(RecordSettings), sizeof(platform::Surface), "mp4")
                           : nullptr;
      if (probe == nullptr) {
        p.why = "the video encoders in " + file + " are not of this build of Lumeq";
        return p;
      }
      delete probe;
      p.entry = entry;
      return p;
    }
    p.why = std::string("the video encoders are not installed (") + kVideoPluginFile + ", looked for in " + looked + ")";
    return p;
  }();
  return loaded;
}

// What a video recording gets when the plugin is missing: it fails at its start with the line
// that says why (start-up asks video_encoders_available first, so this is seldom seen).
class MissingEncoders final : public FrameWriter {
 public:
  explicit MissingEncoders(std::string why) : why_(std::move(why)) {}
  bool Open(const std::string&, const RecordSettings&, std::string* error) override {
    *error = why_;
    return false;
  }
  bool AddFrame(const platform::Surface&, const platform::PixelRect&, std::int64_t, std::string* error) override {
    *error = why_;
    return false;
  }
  bool Finish(std::int64_t, std::string*) override { return true; }
  std::int64_t BytesWritten() const override { return 0; }

 private:
  std::string why_;
};

std::unique_ptr<FrameWriter> plugin_writer(const char* container) {
  const Plugin& p = plugin();
  if (p.entry == nullptr) return std::make_unique<MissingEncoders>(p.why);
  FrameWriter* writer = p.entry(kVideoPluginInterface, sizeof(RecordSettings), sizeof(platform::Surface), container);
  return std::unique_ptr<FrameWriter>(writer);
}

}  // namespace

bool video_encoders_available(std::string* why) {
  if (plugin().entry != nullptr) return true;
  *why = plugin().why;
  return false;
}

std::unique_ptr<FrameWriter> make_mp4_writer() { return plugin_writer("mp4"); }
std::unique_ptr<FrameWriter> make_webm_writer() { return plugin_writer("webm"); }
