// quill catalogue names each picture whose date says to check its camera's
// clock: one that lies far from every other picture of its location, or
// after the day of the run. The pictures stay in the catalogue.

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

#include "quill_fixture.h"

namespace quill::e2e {
namespace {

using CameraClockTest = QuillTest;

// The day of the run where the test runs, as quill finds it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 16> text{};
  std::strftime(text.data(), text.size(), "%Y-%m-%d", &local);
  return text.data();
}

TEST_F(CameraClockTest, NamesEveryPictureWhoseClockIsInDoubt) {
  folder_.WriteFile("records.csv",
                    "Station,DateTimeOriginal,FileName\n"
                    "Gate,2019-05-03 10:00:00,a.jpg\n"
                    "Gate,2014-01-01 00:00:00,reset.jpg\n"
                    "Gate,2019-05-04 10:00:00,b.jpg\n"
                    "Gate,2020-05-03 10:00:00,c.jpg\n"  // 365 days after b.jpg
                    "Pond,2999-01-01 12:00:00,ahead.jpg\n"
                    "Ridge,2001-01-01 12:00:00,alone.jpg\n");
  const RunOutcome outcome = Quill({"catalogue", "camtrapr", "records.csv"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.diagnostics,
            "quill: location 'Gate', picture 'reset.jpg' of 2014-01-01 00:00:00: more than 365 "
            "days from every other picture of its location; check the camera's clock\n"
            "quill: location 'Pond', picture 'ahead.jpg' of 2999-01-01 12:00:00: after the day "
            "of this run (" +
                Today() +
                "); check the camera's clock\n"
                "quill: AllPictures.txt: 6 pictures, 3 locations, 0 pictures left out, 2 dates "
                "to check\n");
  EXPECT_EQ(folder_.ReadFile("AllPictures.txt"),
            "Gate                      reset.jpg                 2014-01-01 00:00:00\r\n"
            "Gate                      a.jpg                     2019-05-03 10:00:00\r\n"
            "Gate                      b.jpg                     2019-05-04 10:00:00\r\n"
            "Gate                      c.jpg                     2020-05-03 10:00:00\r\n"
            "Pond                      ahead.jpg                 2999-01-01 12:00:00\r\n"
            "Ridge                     alone.jpg                 2001-01-01 12:00:00\r\n");
}

}  // namespace
}  // namespace quill::e2e
