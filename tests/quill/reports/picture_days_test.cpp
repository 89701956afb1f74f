#include "quill/reports/picture_days.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "date_list_text.h"
#include "datelist/date_list_reader.h"

namespace quill {
namespace {

// Two locations: North gate for five days in March 2017, then Pond for three
// days at the end of the calendar.
const std::string kDateList = DateListHeader("North gate") +
                              "  1\r\n"
                              "2017  3  1 2017  3  5\r\n" +
                              DateListHeader("Pond") +
                              "  1\r\n"
                              "9999 12 28 9999 12 30\r\n";

constexpr std::size_t kNorthDays = 5;
constexpr std::size_t kPondDays = 3;

struct DayCase {
  const char* location;
  const char* date;
  int counted_at;  // the day's place in the strips of both locations; -1: left out
  const char* warning;
};

constexpr char kOutside[] =
    "1 pictures without a calendar date, or outside the days of their location's periods, are "
    "left out of the strips";
constexpr char kUnknown[] =
    "1 pictures of 1 locations that the date list does not hold are left out of the strips";

// Each picture on its own, at the limits of its location's days: the first
// and the last day count, the days on either side are left out, never taken
// for a day of the location next to it in the table, nor past its end.
TEST(CountPictureDaysTest, CountsThePicturesOfTheDaysOfTheirLocationAndNoOther) {
  const DateList list = ReadDateList(kDateList, "DateList.txt");
  const std::vector<DayCase> cases = {
      {"North gate", "2017-03-01", 0, ""},
      {"North gate", "2017-03-05", 4, ""},
      {"North gate", "2017-02-28", -1, kOutside},
      {"North gate", "2017-03-06", -1, kOutside},
      {"Pond", "9999-12-28", 5, ""},
      {"Pond", "9999-12-30", 7, ""},
      {"Pond", "9999-12-27", -1, kOutside},
      {"Pond", "9999-12-31", -1, kOutside},
      {"North gate", "2017-02-30", -1, kOutside},
      {"North gate", "0000-03-01", -1, kOutside},
      {"Harbour", "2017-03-01", -1, kUnknown},
  };
  const std::filesystem::path catalogue =
      std::filesystem::temp_directory_path() /
      ("picture_days_test_" + std::to_string(getpid()) + ".txt");
  for (const DayCase& test : cases) {
    SCOPED_TRACE(std::string(test.location) + " " + test.date);
    std::ofstream(catalogue, std::ios::binary)
        << CatalogueLine(test.location, "IMG_0001.JPG", test.date);
    ::testing::internal::CaptureStderr();
    const PictureDays days = CountPictureDays(catalogue, list);
    const std::string warnings = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(days.offsets, (std::vector<std::size_t>{0, kNorthDays, kNorthDays + kPondDays}));
    std::vector<std::uint32_t> expected(kNorthDays + kPondDays, 0);
    if (test.counted_at >= 0) expected[static_cast<std::size_t>(test.counted_at)] = 1;
    EXPECT_EQ(days.counts, expected);
    EXPECT_EQ(warnings, *test.warning == '\0'
                            ? std::string()
                            : "quill: " + catalogue.string() + ": " + test.warning + "\n");
  }
  std::filesystem::remove(catalogue);
}

}  // namespace
}  // namespace quill
