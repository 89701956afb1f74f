/*
 * Checks the CSV tables and warnings that WriteExport makes of a date list in its four formats:
 * periods, gaps, a camera operation matrix and a camera-trap table. Export parses a list from
 * text, writes it to memory and gathers the warnings, so a test compares whole tables and
 * messages. Most of the tables come from kSmallList, whose locations differ in how their periods
 * meet, part or are absent. The remaining tests build lists around the limits of the camera-trap
 * table and end with the empty list.
 */
#include "quill/reports/date_list_export.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "date_list_text.h"
#include "datelist/date_list_reader.h"
#include "string_sink.h"

namespace quill {
namespace {

// Five locations in March 2016: two periods with a gap; a name that needs
// quotes; three periods of which two share a day; a record of one day; no
// period.
const std::string kSmallList = DateListHeader("North gate") +
                               "  2\r\n"
                               "2016  3  5 2016  3  8\r\n"
                               "2016  3 12 2016  3 14\r\n" +
                               DateListHeader("A, B") +
                               "  1\r\n"
                               "2016  3  7 2016  3 10\r\n" +
                               DateListHeader("Shared") +
                               "  3\r\n"
                               "2016  3  4 2016  3  6\r\n"
                               "2016  3  6 2016  3  9\r\n"
                               "2016  3 13 2016  3 13\r\n" +
                               DateListHeader("One day") +
                               "  1\r\n"
                               "2016  3 10 2016  3 10\r\n" +
                               DateListHeader("Empty") + "  0\r\n";

struct Exported {
  std::string csv;
  std::vector<std::string> warnings;
};

// Does the work of a caller of WriteExport: the sink stands in for the output file and the
// callback keeps the warnings in the order they come. The name "DateList.txt" is what the messages
// later quote.
Exported Export(ExportFormat format, const std::string& date_list,
                CamopEnds ends = CamopEnds::kWhole) {
  const DateList list = ReadDateList(date_list, "DateList.txt");
  StringSink sink;
  CsvWriter csv(sink);
  Exported exported;
  WriteExport(
      format, list, "DateList.txt", csv,
      [&](const std::string& warning) { exported.warnings.push_back(warning); }, ends);
  exported.csv = sink.bytes();
  return exported;
}

TEST(DateListExport, PeriodsCountBothEnds) {
  // Days are counted with both ends, so 5 to 8 March is 4 and a period within one day is 1. The
  // periods of "Shared" that both hold 6 March stay separate rows, and a location without periods
  // has none.
  const Exported exported = Export(ExportFormat::kPeriods, kSmallList);
  EXPECT_EQ(exported.csv,
            "location,start,stop,days\n"
            "North gate,2016-03-05,2016-03-08,4\n"
            "North gate,2016-03-12,2016-03-14,3\n"
            "\"A, B\",2016-03-07,2016-03-10,4\n"
            "Shared,2016-03-04,2016-03-06,3\n"
            "Shared,2016-03-06,2016-03-09,4\n"
            "Shared,2016-03-13,2016-03-13,1\n"
            "One day,2016-03-10,2016-03-10,1\n");
  EXPECT_TRUE(exported.warnings.empty());
}

TEST(DateListExport, GapsLieBetweenPeriodsThatDoNotMeet) {
  // A gap runs from the day after one period to the day before the next: 8 and 12 March leave 9 to
  // 11, 3 days. The periods of "Shared" that have 6 March in common leave nothing between them.
  const Exported exported = Export(ExportFormat::kGaps, kSmallList);
  EXPECT_EQ(exported.csv,
            "location,first_day,last_day,days\n"
            "North gate,2016-03-09,2016-03-11,3\n"
            "Shared,2016-03-10,2016-03-12,3\n");
}

TEST(DateListExport, CamopMarksEveryDayOfTheWholeSurvey) {
  // The columns run from the earliest start of any location, 4 March of "Shared", to the latest
  // stop, 14 March of "North gate". Within a location's own record a day is 1 in a period and 0 in
  // a gap; before and after it, and throughout for "Empty", it is NA. The difference matters: 0
  // says the camera was not working, NA that the location had no record then.
  const Exported exported = Export(ExportFormat::kCamop, kSmallList);
  EXPECT_EQ(exported.csv,
            "location,2016-03-04,2016-03-05,2016-03-06,2016-03-07,2016-03-08,2016-03-09,"
            "2016-03-10,2016-03-11,2016-03-12,2016-03-13,2016-03-14\n"
            "North gate,NA,1,1,1,1,0,0,0,1,1,1\n"
            "\"A, B\",NA,NA,NA,1,1,1,1,NA,NA,NA,NA\n"
            "Shared,1,1,1,1,1,1,0,0,0,1,NA\n"
            "One day,NA,NA,NA,NA,NA,NA,1,NA,NA,NA,NA\n"
            "Empty,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA\n");
}

// `count` periods of one day each, on the odd days of March 2016: a gap of
// a day between each two.
std::string OneDayPeriods(const std::string& name, int count) {
  // Appended piece by piece: GCC 12 takes a sum of short strings here for
  // copies that overlap.
  std::string list = DateListHeader(name);
  // Numbers are padded to fixed columns, three wide for the count and two for a day. Period k
  // falls on day 1 + 2k, so 11 periods end on 21 March, and more than 16 would run past the 31st.
  list.append(count < 10 ? "  " : " ").append(std::to_string(count)).append("\r\n");
  for (int k = 0; k < count; ++k) {
    std::string day = 1 + 2 * k < 10 ? " " : "";
    day.append(std::to_string(1 + 2 * k));
    list.append("2016  3 ").append(day).append(" 2016  3 ").append(day).append("\r\n");
  }
  return list;
}

// camtrapR's cameraOperation takes dates without times at noon: the setup
// and retrieval days count half, the days of gaps between them none.
TEST(DateListExport, CamopWithHalfEndsCountsTheSetupAndRetrievalDaysAsHalves) {
  // Only the outer ends of a record are halved: "North gate" has 0.5 on 5 and 14 March, while 8
  // and 12 March, beside its gap, stay 1. A record of one day is both ends at once and is written
  // as a single 0.5, with a warning.
  const Exported exported = Export(ExportFormat::kCamop, kSmallList, CamopEnds::kHalf);
  EXPECT_EQ(exported.csv,
            "location,2016-03-04,2016-03-05,2016-03-06,2016-03-07,2016-03-08,2016-03-09,"
            "2016-03-10,2016-03-11,2016-03-12,2016-03-13,2016-03-14\n"
            "North gate,NA,0.5,1,1,1,0,0,0,1,1,0.5\n"
            "\"A, B\",NA,NA,NA,0.5,1,1,0.5,NA,NA,NA,NA\n"
            "Shared,0.5,1,1,1,1,1,0,0,0,0.5,NA\n"
            "One day,NA,NA,NA,NA,NA,NA,0.5,NA,NA,NA,NA\n"
            "Empty,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA,NA\n");
  // ASSERT stops the test here when the count is wrong, before the index below could reach past
  // the end.
  ASSERT_EQ(exported.warnings.size(), 1U);
  EXPECT_EQ(exported.warnings[0],
            "DateList.txt, line 13: location \"One day\": its whole record is one day, "
            "2016-03-10, which is both its setup and its retrieval day and is written as 0.5; "
            "camtrapR refuses such a station");
}

TEST(DateListExport, CttableLeavesOutWhatCamtrapRRefusesAndSaysSo) {
  // A row spans from the first start to the last stop, and the gaps become its Problem pairs. "A,
  // B" has no gap, so its pair is left blank. The two locations left out are warned about in list
  // order, each with the line where its record begins.
  const Exported exported = Export(ExportFormat::kCttable, kSmallList);
  EXPECT_EQ(exported.csv,
            "Station,Setup_date,Retrieval_date,Problem1_from,Problem1_to\n"
            "North gate,2016-03-05,2016-03-14,2016-03-09,2016-03-11\n"
            "\"A, B\",2016-03-07,2016-03-10,,\n"
            "Shared,2016-03-04,2016-03-13,2016-03-10,2016-03-12\n");
  ASSERT_EQ(exported.warnings.size(), 2U);
  EXPECT_EQ(exported.warnings[0],
            "DateList.txt, line 13: location \"One day\" is left out of the table: its whole "
            "record is one day, 2016-03-10, and camtrapR refuses a setup on the day of the "
            "retrieval");
  EXPECT_EQ(exported.warnings[1],
            "DateList.txt, line 16: location \"Empty\" is left out of the table: it has no period");
}

TEST(DateListExport, CttableHasAProblemPairForEveryGapOfTheBusiestLocation) {
  // Ten gaps, and two across the end of February of a leap year.
  std::string list = OneDayPeriods("Busy", 11);
  // The gap of "Leap" runs from 28 February to 1 March and takes in the 29th, which a calendar
  // without leap years would miss.
  list += DateListHeader("Leap") + "  2\r\n2016  2 26 2016  2 27\r\n2016  3  2 2016  3  3\r\n";
  list += DateListHeader("Two__parts") + "  1\r\n2016  3  1 2016  3  9\r\n";
  const Exported exported = Export(ExportFormat::kCttable, list);
  const std::string header = exported.csv.substr(0, exported.csv.find('\n'));
  // The last 28 characters are exactly the tenth pair, so the header ends there and has no
  // eleventh: 11 periods have 10 gaps between them.
  EXPECT_EQ(header.substr(header.size() - 28), ",Problem10_from,Problem10_to");
  EXPECT_NE(exported.csv.find("\nBusy,2016-03-01,2016-03-21,2016-03-02,2016-03-02,"),
            std::string::npos);
  // The two commas at the end show that a location with fewer gaps leaves the further pairs blank.
  EXPECT_NE(exported.csv.find("\nLeap,2016-02-26,2016-03-03,2016-02-28,2016-03-01,,"),
            std::string::npos);
  EXPECT_EQ(exported.csv.find("Two__parts"), std::string::npos);
  ASSERT_EQ(exported.warnings.size(), 1U);
  EXPECT_NE(exported.warnings[0].find("\"Two__parts\" is left out of the table: its name holds "
                                      "\"__\""),
            std::string::npos);
}

// Each warning of the camera-trap table comes just past its limit, never at
// it: a record of two days is a setup and a retrieval, one of one day is
// not; one gap of a day fills the Problem columns, periods that meet leave
// them empty; one "_" is a name, "__" is not.
TEST(DateListExport, CttableWarnsJustPastEachLimit) {
  struct LimitCase {
    const char* name;
    std::string list;
    const char* warning;  // a part of the one warning; none when empty
  };
  // Where A has no gap of its own or is left out, "B" adds periods on 1 and 3 March. Its gap keeps
  // the hasProblems warning away, so the only warning left to find is the one under test.
  const std::vector<LimitCase> cases = {
      {"two days", DateListHeader("A") + "  1\r\n2016  3  1 2016  3  2\r\n" + OneDayPeriods("B", 2),
       ""},
      {"one day", DateListHeader("A") + "  1\r\n2016  3  1 2016  3  1\r\n" + OneDayPeriods("B", 2),
       "its whole record is one day"},
      {"a gap of one day",
       DateListHeader("A") + "  2\r\n2016  3  1 2016  3  2\r\n2016  3  4 2016  3  5\r\n", ""},
      {"periods that meet",
       DateListHeader("A") + "  2\r\n2016  3  1 2016  3  2\r\n2016  3  3 2016  3  5\r\n",
       "hasProblems = FALSE"},
      {"one underscore", OneDayPeriods("Two_parts", 2), ""},
      {"two underscores", OneDayPeriods("Two__parts", 2) + OneDayPeriods("B", 2),
       "its name holds \"__\""},
  };
  for (const LimitCase& test : cases) {
    SCOPED_TRACE(test.name);
    const Exported exported = Export(ExportFormat::kCttable, test.list);
    // With no warning expected the whole vector is compared, so a failure prints the warnings that
    // came unasked.
    if (*test.warning == '\0') {
      EXPECT_EQ(exported.warnings, std::vector<std::string>());
    } else {
      ASSERT_EQ(exported.warnings.size(), 1U);
      EXPECT_NE(exported.warnings[0].find(test.warning), std::string::npos) << exported.warnings[0];
    }
  }
}

// The first Problem pair is written even when no location has a gap, so the header keeps its
// shape; the warning tells the user to pass hasProblems = FALSE instead.
TEST(DateListExport, CttableWithoutAnyGapStillHasItsProblemColumns) {
  const Exported exported =
      Export(ExportFormat::kCttable, DateListHeader("A") + "  1\r\n2016  3  1 2016  3  9\r\n");
  EXPECT_EQ(exported.csv,
            "Station,Setup_date,Retrieval_date,Problem1_from,Problem1_to\n"
            "A,2016-03-01,2016-03-09,,\n");
  ASSERT_EQ(exported.warnings.size(), 1U);
  EXPECT_NE(exported.warnings[0].find("hasProblems = FALSE"), std::string::npos);
}

TEST(DateListExport, AnEmptyDateListGivesTheHeadersAlone) {
  // Without locations there are no days to span, so the matrix header shrinks to its first column.
  // The hasProblems warning stays away too, although such a list has no gap either.
  EXPECT_EQ(Export(ExportFormat::kCttable, "").csv,
            "Station,Setup_date,Retrieval_date,Problem1_from,Problem1_to\n");
  EXPECT_EQ(Export(ExportFormat::kGaps, "").csv, "location,first_day,last_day,days\n");
  EXPECT_EQ(Export(ExportFormat::kCamop, "").csv, "location\n");
  EXPECT_EQ(Export(ExportFormat::kPeriods, "").csv, "location,start,stop,days\n");
  EXPECT_TRUE(Export(ExportFormat::kCttable, "").warnings.empty());
}

}  // namespace
}  // namespace quill
