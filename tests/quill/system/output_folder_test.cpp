/*
 * Builds a small folder tree through OutputFolder and compares what is on disk before Finish,
 * after it and without it. Until Finish the target must be absent or hold its earlier contents,
 * and an output destroyed unfinished must leave nothing of its own. Build gives the tests the same
 * tree, while Tree and Top list what came of it: Tree goes down into subfolders, Top shows only
 * the scratch folder's own entries, where a leftover temporary folder would appear.
 */
#include "quill/system/output_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "base/fatal_error.h"
#include "scratch_folder.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class OutputFolderTest : public ::testing::Test {
 protected:
  static std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  static void Put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Every file and folder below `top`, by its path relative to it.
  static std::set<std::string> Tree(const fs::path& top) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
      // The generic form separates with forward slashes on every platform, as the expected names
      // such as "media/a/photo.jpg" do.
      names.insert(entry.path().lexically_relative(top).generic_string());
    }
    return names;
  }

  std::set<std::string> Top() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Builds a package-like folder at `path`: a table, a copy and a file in
  // a subfolder.
  void Build(OutputFolder& output) const {
    const std::unique_ptr<ByteSink> table = output.CreateFile("media.csv");
    table->Write("mediaID\r\n");
    table->Write(std::string(3U << 20, 'm'));  // more than the buffer at once
    table->Finish();
    // The length is given because the bytes hold a NUL: without it the string would end after the
    // first two. The photo lies in the scratch folder itself, beside the target, so it appears in
    // the listings even when the output is given up.
    Put(folder_ / "photo.jpg", std::string("\xFF\xD8\x00\x01", 4));
    // Neither "media" nor "a" has been created before this: the copy has to make the folders above
    // its file.
    output.CopyFile(folder_ / "photo.jpg", fs::path("media") / "a" / "photo.jpg");
    output.CreateFolder("empty");
  }

  e2e::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

TEST_F(OutputFolderTest, AppearsWholeOnlyWhenFinished) {
  const fs::path path = folder_ / "split";
  {
    OutputFolder output(path, false);
    Build(output);
    EXPECT_FALSE(fs::exists(path));
    output.Finish();
  }
  EXPECT_EQ(Tree(path),
            (std::set<std::string>{"empty", "media", "media.csv", "media/a", "media/a/photo.jpg"}));
  EXPECT_EQ(Read(path / "media.csv"), "mediaID\r\n" + std::string(3U << 20, 'm'));
  EXPECT_EQ(Read(path / "media" / "a" / "photo.jpg"), std::string("\xFF\xD8\x00\x01", 4));
  EXPECT_EQ(Top(), (std::set<std::string>{"photo.jpg", "split"}));  // no temporary folder
}

TEST_F(OutputFolderTest, LeavesNoTraceWhenNotFinished) {
  const fs::path path = folder_ / "split";
  {
    OutputFolder output(path, false);
    Build(output);
  }  // the work failed before Finish
  // Lists the whole scratch folder, not just the target, so that neither "split" nor a temporary
  // folder can go unseen.
  EXPECT_EQ(Tree(folder_), std::set<std::string>{"photo.jpg"});
}

TEST_F(OutputFolderTest, ReplacesAnExistingFolderOnlyWithForce) {
  const fs::path path = folder_ / "split";
  fs::create_directory(path);
  Put(path / "old.csv", "old");
  EXPECT_THROW(OutputFolder(path, false), FatalError);
  {
    OutputFolder output(path, true);
    Build(output);
    EXPECT_EQ(Read(path / "old.csv"), "old");  // as it was until the new one is whole
  }
  // The block above ended without Finish, so the earlier folder must still be whole, even though
  // replacing it was allowed.
  EXPECT_EQ(Tree(path), std::set<std::string>{"old.csv"});
  {
    OutputFolder output(path, true);
    Build(output);
    output.Finish();
  }
  EXPECT_FALSE(fs::exists(path / "old.csv"));
  EXPECT_TRUE(fs::exists(path / "media.csv"));
  EXPECT_EQ(Top(), (std::set<std::string>{"photo.jpg", "split"}));  // the earlier one removed
}

TEST_F(OutputFolderTest, NamesTheFileOfTheFolderInMessages) {
  OutputFolder output(folder_ / "split", false);
  try {
    output.CopyFile(folder_ / "missing.jpg", "media/missing.jpg");
    FAIL() << "a missing file was copied";
  } catch (const FatalError& failure) {
    // The message names the source that could not be opened, not the path it was to have in the
    // folder, and ends with the system's own text.
    EXPECT_EQ(std::string(failure.what()),
              (folder_ / "missing.jpg").string() + " cannot be opened: No such file or directory");
  }
}

}  // namespace
}  // namespace quill
