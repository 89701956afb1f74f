/*
 * Takes one picture through MAIN as a quick check of the whole chain: 7 answers the question, the
 * empty line ends the wait, and the list holds one period that starts and ends on the same day.
 */
#include <gtest/gtest.h>

#include "run/main_run.h"
#include "support/memory_console.h"
#include "support/memory_folder.h"

namespace quill {
namespace {

void IgnoreDiagnostic(const char*) {}

TEST(WholeRun, OneRecordGivesOnePeriod) {
  testing::MemoryFolder folder;
  folder.files["AllPictures.txt"] =
      "North gate                IMG_0001.JPG              2016-03-05\n";
  testing::MemoryConsole console("7\n\n");
  EXPECT_EQ(MAIN(console, folder, IgnoreDiagnostic), 0);
  EXPECT_EQ(folder.files["DateList.txt"],
            "North gate                000000 0000000 0000\r\n  1\r\n2016  3  5 2016  3  5\r\n");
}

}  // namespace
}  // namespace quill
