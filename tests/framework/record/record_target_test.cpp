// Where recordings go: a temporary name until the end, a rename then, nothing left behind by a
// recording that did not finish, and one clear line for places that cannot take it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/record/record_target_internal.h"
#include "framework/record/recording.h"
#include "tests/support/scratch_folder.h"

namespace {

// The tests share this folder and some check what is left in it, so a file that one test leaves
// behind can fail another.
std::string scratch() { return scratch_folder::path("target"); }

// stat follows links, so a link whose target is gone counts as not there, as does any path that
// stat fails on.
bool exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

TEST(RecordTarget, EachWritesUnderANameOfItsOwnAndRenamesAtTheEnd) {
  const std::string path = scratch() + "/run.gif";
  std::string error;
  {
    RecordTarget target(path, false);
    RecordTarget rival(path, false);  // another recording to the same name, at the same time
    ASSERT_TRUE(target.Prepare(&error)) << error;
    ASSERT_TRUE(rival.Prepare(&error)) << error;
    // Searching backwards from position 0 can match only at the start, so a result of 0 means
    // "begins with". A temporary name that extends the final one stays in the same folder, and a
    // rename cannot cross file systems.
    EXPECT_EQ(target.WritePath().rfind(path + ".partial-", 0), 0u) << target.WritePath();
    EXPECT_NE(target.WritePath(), rival.WritePath());
    // Prepare has already created the file, before any writer opens it.
    EXPECT_TRUE(exists(target.WritePath()));
    EXPECT_FALSE(exists(path)) << "nothing looks complete before the end";
    ASSERT_TRUE(target.Commit(&error)) << error;
    // WritePath does not switch to the final name after Commit; otherwise this would find the
    // finished recording.
    EXPECT_FALSE(exists(target.WritePath()));
  }  // the rival, never committed, leaves nothing
  EXPECT_TRUE(exists(path));
  EXPECT_EQ(std::filesystem::directory_iterator(scratch())->path(), path) << "only the recording is left";
  std::remove(path.c_str());
}

TEST(RecordTarget, ARecordingThatDoesNotFinishLeavesNothing) {
  const std::string file = scratch() + "/gone.mp4";
  const std::string folder = scratch() + "/gone/";
  std::string error;
  {
    RecordTarget a(file, false);
    RecordTarget b(folder, true);
    ASSERT_TRUE(a.Prepare(&error)) << error;
    ASSERT_TRUE(b.Prepare(&error)) << error;
    // With a frame inside, the temporary folder is no longer empty, so a plain rmdir could not
    // clear it away.
    std::FILE* f = std::fopen((b.WritePath() + "/000001.png").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }  // neither committed
  EXPECT_TRUE(std::filesystem::is_empty(scratch()));
}

TEST(RecordTarget, AFolderOfFramesReplacesOnlyAnEmptyFolder) {
  const std::string folder = scratch() + "/frames";
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  std::string error;
  {
    RecordTarget target(folder + "/", true);
    ASSERT_TRUE(target.Prepare(&error)) << error;
    std::FILE* f = std::fopen((target.WritePath() + "/000001.png").c_str(), "w");
    std::fclose(f);
    ASSERT_TRUE(target.Commit(&error)) << error;
  }
  // The frame sits directly in the folder that was there before, not in a folder nested inside it.
  EXPECT_TRUE(exists(folder + "/000001.png"));
  RecordTarget again(folder + "/", true);
  // The frame just committed makes the folder non-empty, and the refusal comes from Prepare,
  // before any frame is written.
  EXPECT_FALSE(again.Prepare(&error));
  EXPECT_EQ(error, "cannot record frames to " + folder + "/: the folder is not empty");
  std::remove((folder + "/000001.png").c_str());
  rmdir(folder.c_str());
}

TEST(RecordTarget, PlacesThatCannotTakeTheRecordingGiveOneLine) {
  const std::string dir = scratch();
  std::FILE* f = std::fopen((dir + "/plain").c_str(), "w");
  std::fclose(f);
  // The messages repeat the path as it was given, with its closing slash where it has one.
  const struct {
    std::string path;
    bool folder;
    std::string says;
  } cases[] = {
      {dir + "/missing/run.gif", false, "cannot write " + dir + "/missing/run.gif: No such file or directory"},
      {dir, false, "cannot record to " + dir + ": it is a folder"},
      {dir + "/plain/", true, "cannot record frames to " + dir + "/plain/: it is not a folder"},
      {dir + "/missing/frames/", true, "cannot write " + dir + "/missing/frames/: No such file or directory"},
  };
  for (const auto& c : cases) {
    RecordTarget target(c.path, c.folder);
    std::string error;
    EXPECT_FALSE(target.Prepare(&error)) << c.path;
    EXPECT_EQ(error, c.says);
  }
  std::remove((dir + "/plain").c_str());
}

TEST(RecordTarget, ADeviceIsWrittenInPlaceThroughALinkAndNeverRenamedOver) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::string link = scratch() + "/full.gif";
  ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
  std::string error;
  {
    RecordTarget target(link, false);
    ASSERT_TRUE(target.Prepare(&error)) << error;
    // No ".partial-" name here: the link itself is opened, and Commit then succeeds with nothing
    // to rename.
    EXPECT_EQ(target.WritePath(), link);
    EXPECT_FALSE(target.Seekable());
    EXPECT_TRUE(target.Commit(&error));
  }
  struct stat st {};
  // lstat looks at the link itself, where stat would report the device behind it. A rename over
  // the name would have left a regular file here.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  unlink(link.c_str());
}

// Runs after the last test, so files left by a failed assertion go too.
class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override { std::filesystem::remove_all(scratch()); }
};
// The initializer registers the environment before main starts, and GoogleTest takes ownership of
// it, so nothing here deletes it.
const auto* const cleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

// The number goes before the last dot of the last path component: "out/run.v1.mp4" gives
// "out/run.v1-3.mp4", while the dot in "a.b/run" belongs to a folder and is passed over. For a
// folder of frames it goes before the closing slash.
TEST(RecordingNames, EachViewAfterTheFirstGetsItsNumberBeforeTheExtension) {
  const struct {
    const char* path;
    int view;
    const char* name;
  } cases[] = {
      {"run.gif", 1, "run.gif"},          {"run.gif", 2, "run-2.gif"},
      {"out/run.v1.mp4", 3, "out/run.v1-3.mp4"}, {"a.b/run", 2, "a.b/run-2"},
      {"frames/", 2, "frames-2/"},        {"x/frames/", 12, "x/frames-12/"},
  };
  for (const auto& c : cases) EXPECT_EQ(recording_path_for_view(c.path, c.view), c.name) << c.path;
}

}  // namespace
