/*
 * Checks the file-backed sink on a real folder: a closed file stays with its content, an unclosed
 * one is removed with its sink, and a failed creation removes nothing. The fixture makes the
 * folder before each test and deletes it afterwards.
 */
#include "datelist/stdio_date_list_sink.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/fatal_error.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

class StdioDateListSinkTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folder.
  StdioDateListSinkTest()
      : folder_(fs::temp_directory_path() / ("date_list_sink_test_" + std::to_string(getpid()))) {
    fs::create_directories(folder_);
  }
  ~StdioDateListSinkTest() override { fs::remove_all(folder_); }

  std::string Path() const { return (folder_ / "DateList.txt").string(); }
  std::string Content() const {
    // Binary mode, so that CR LF is read back as it was written.
    std::ifstream file(Path(), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(StdioDateListSinkTest, KeepsAClosedFileAndRemovesOneNotClosed) {
  // The temporary stream closes at the end of this statement, before the sink opens the same path.
  std::ofstream(Path()) << "an earlier date list\r\n";
  {
    const std::unique_ptr<DateListSink> sink = CreateDateListFile(Path(), "DateList.txt");
    sink->Write("line\r\n", 6);
    sink->Close();
  }
  EXPECT_EQ(Content(), "line\r\n");
  {
    const std::unique_ptr<DateListSink> sink = CreateDateListFile(Path(), "DateList.txt");
    sink->Write("part", 4);
  }
  EXPECT_FALSE(fs::exists(Path())) << "a file that was not closed remains";
}

TEST_F(StdioDateListSinkTest, RemovesNothingItCouldNotCreate) {
  // An empty folder would go with a remove() of its name.
  fs::create_directory(Path());
  EXPECT_THROW(CreateDateListFile(Path(), "DateList.txt"), FatalError);
  EXPECT_TRUE(fs::is_directory(Path()));
}

}  // namespace
}  // namespace quill
