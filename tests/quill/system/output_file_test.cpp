/*
 * Writes output files into a scratch folder and checks what stands at the target path before
 * Finish, after it and without it. The tests read the target back byte for byte and list the whole
 * folder, so that a temporary file left behind there would show as an extra name. Inner blocks end
 * the output's life before those checks, which puts its destructor under test as well.
 */
#include "quill/system/output_file.h"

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

class OutputFileTest : public ::testing::Test {
 protected:
  std::string Read(const fs::path& path) const {
    // Binary mode, so that a CR LF is compared as it was written even on a platform that
    // translates line ends.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  void Put(const fs::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  e2e::ScratchFolder scratch_;
  // Initialised from scratch_, so it must stay declared after it: members are built in the order
  // of their declaration.
  const fs::path folder_ = scratch_.path();
};

TEST_F(OutputFileTest, AppearsWholeOnlyWhenFinished) {
  const fs::path path = folder_ / "AllPictures.txt";
  {
    OutputFile output(path, false);
    output.Write("first line\r\n");
    output.Write(std::string(3u << 20, 'x'));  // more than the buffer at once
    EXPECT_FALSE(fs::exists(path));            // only the temporary file is there
    output.Finish();
  }
  EXPECT_EQ(Read(path), "first line\r\n" + std::string(3u << 20, 'x'));
  EXPECT_EQ(Entries(), std::set<std::string>{"AllPictures.txt"});
}

TEST_F(OutputFileTest, ReplacesAnExistingFileOnlyWhenTold) {
  const fs::path path = folder_ / "AllPictures.txt";
  Put(path, "kept");
  // The refusal comes from the constructor, before a byte is written.
  EXPECT_THROW(OutputFile(path, false), FatalError);
  EXPECT_EQ(Read(path), "kept");
  {
    OutputFile output(path, true);
    output.Write("new");
    output.Finish();
  }
  EXPECT_EQ(Read(path), "new");
  EXPECT_EQ(Entries(), std::set<std::string>{"AllPictures.txt"});
}

TEST_F(OutputFileTest, LeavesTheEarlierFileAndNoTraceWhenNotFinished) {
  const fs::path path = folder_ / "AllPictures.txt";
  Put(path, "earlier");
  {
    OutputFile output(path, true);
    output.Write("half of it");
  }  // the work failed before Finish
  EXPECT_EQ(Read(path), "earlier");
  EXPECT_EQ(Entries(), std::set<std::string>{"AllPictures.txt"});
}

TEST_F(OutputFileTest, RefusesAFileMadeByAnotherProgramMeanwhile) {
  const fs::path path = folder_ / "DateList.svg";
  OutputFile output(path, false);
  output.Write("<svg/>");
  // The path was free when the output was constructed, so only Finish can notice this file.
  Put(path, "made meanwhile");
  EXPECT_THROW(output.Finish(), FatalError);
  EXPECT_EQ(Read(path), "made meanwhile");
  // The output is still alive here: the failed Finish itself, not the destructor, must have
  // removed the temporary file.
  EXPECT_EQ(Entries(), std::set<std::string>{"DateList.svg"});
}

TEST_F(OutputFileTest, NamesTheFileThatCannotBeMade) {
  try {
    OutputFile output(folder_ / "no such folder" / "AllPictures.txt", false);
    FAIL() << "a file in a missing folder was made";
  } catch (const FatalError& failure) {
    EXPECT_NE(std::string(failure.what()).find("AllPictures.txt cannot be created"),
              std::string::npos)
        << failure.what();
  }
}

}  // namespace
}  // namespace quill
