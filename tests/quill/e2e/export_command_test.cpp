/*
 * Runs quill's export command on a date list in folder_ and compares the tables, messages and exit
 * statuses exactly where it can. Most tests share one date list, so the same days can be followed
 * through the periods, gaps, cttable and camop formats. Tables go to standard output, or to a file
 * with -o, while messages go to the diagnostics. Status 1 stands for input that cannot be read or
 * output that may not be replaced, status 2 for a command line that cannot be run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "date_list_text.h"
#include "quill_fixture.h"

namespace quill::e2e {
namespace {

using ExportCommandTest = QuillTest;

const std::string kDateList = DateListHeader("North gate") +
                              "  2\r\n"
                              "2016  3  5 2016  3  8\r\n"
                              "2016  3 12 2016  3 14\r\n" +
                              DateListHeader("One day") +
                              "  1\r\n"
                              "2016  3 10 2016  3 10\r\n";

// The days count both ends: 2016-03-05 to 2016-03-08 is 8 - 5 + 1 = 4, and a period that starts
// and stops on 2016-03-10 has 1.
const std::string kPeriods =
    "location,start,stop,days\n"
    "North gate,2016-03-05,2016-03-08,4\n"
    "North gate,2016-03-12,2016-03-14,3\n"
    "One day,2016-03-10,2016-03-10,1\n";

// The date list of line 4 names a month 13.
const std::string kBrokenDateList = DateListHeader("North gate") +
                                    "  2\r\n"
                                    "2016  3  5 2016  3  8\r\n"
                                    "2016 13 12 2016  3 14\r\n";

TEST_F(ExportCommandTest, WritesTheTableToStandardOutput) {
  folder_.WriteFile("DateList.txt", kDateList);
  const RunOutcome outcome = Quill({"export", "periods"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output, kPeriods);
  EXPECT_EQ(outcome.diagnostics, "");
}

TEST_F(ExportCommandTest, ReadsTheDateListOfTheFolderItIsGiven) {
  folder_.MakeFolder("survey");
  folder_.WriteFile("survey/DateList.txt", kDateList);
  const RunOutcome outcome = Quill({"export", "gaps", "survey"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // A gap runs from the day after one stop to the day before the next start: 03-08 and 03-12 give
  // 03-09 to 03-11, 3 days. One day has a single period, hence no gap and no row.
  EXPECT_EQ(outcome.output,
            "location,first_day,last_day,days\n"
            "North gate,2016-03-09,2016-03-11,3\n");
}

TEST_F(ExportCommandTest, NamesTheLocationsTheCttableLeavesOut) {
  folder_.WriteFile("DateList.txt", kDateList);
  const RunOutcome outcome = Quill({"export", "cttable"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  // Setup is the first start and retrieval the last stop of the location; the gap between its two
  // periods becomes the Problem1 pair.
  EXPECT_EQ(outcome.output,
            "Station,Setup_date,Retrieval_date,Problem1_from,Problem1_to\n"
            "North gate,2016-03-05,2016-03-14,2016-03-09,2016-03-11\n");
  // Leaving a location out is no failure: the status stays 0, and the note is kept off standard
  // output so that the table can be piped on.
  EXPECT_EQ(outcome.diagnostics,
            "quill: DateList.txt, line 5: location \"One day\" is left out of the table: its "
            "whole record is one day, 2016-03-10, and camtrapR refuses a setup on the day of "
            "the retrieval\n");
}

TEST_F(ExportCommandTest, WritesAFileAndReplacesItOnlyWithForce) {
  folder_.WriteFile("DateList.txt", kDateList);
  EXPECT_TRUE(EndedWith(Quill({"export", "periods", "-o", "periods.csv"}), 0));
  EXPECT_EQ(folder_.ReadFile("periods.csv"), kPeriods);

  // Text that differs from the table shows whether a run touched the file; the first export's own
  // result would look the same either way.
  folder_.WriteFile("periods.csv", "kept");
  const RunOutcome refused = Quill({"export", "periods", "-o", "periods.csv"});
  EXPECT_TRUE(EndedWith(refused, 1));
  EXPECT_NE(refused.diagnostics.find("periods.csv exists already; --force replaces it"),
            std::string::npos)
      << refused.diagnostics;
  EXPECT_EQ(folder_.ReadFile("periods.csv"), "kept");

  EXPECT_TRUE(EndedWith(Quill({"export", "periods", "-o", "periods.csv", "--force"}), 0));
  EXPECT_EQ(folder_.ReadFile("periods.csv"), kPeriods);
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"DateList.txt", "periods.csv"}));
}

TEST_F(ExportCommandTest, WritesNothingWhenTheDateListCannotBeRead) {
  folder_.WriteFile("DateList.txt", kBrokenDateList);
  for (const char* format : {"cttable", "gaps", "camop", "periods"}) {
    const RunOutcome to_output = Quill({"export", format});
    EXPECT_TRUE(EndedWith(to_output, 1));
    EXPECT_EQ(to_output.output, "");
    EXPECT_EQ(to_output.diagnostics,
              "quill: DateList.txt, line 4: the start date 2016-13-12 does not exist in the "
              "calendar: there is no month 13\n");
    EXPECT_TRUE(EndedWith(Quill({"export", format, "-o", "table.csv"}), 1));
    EXPECT_EQ(folder_.Entries(), std::set<std::string>{"DateList.txt"}) << format;
  }
}

TEST_F(ExportCommandTest, FailsWithoutADateList) {
  const RunOutcome outcome = Quill({"export", "camop", "nowhere"});
  EXPECT_TRUE(EndedWith(outcome, 1));
  // The folder and the name joined by '/' on every system.
  EXPECT_EQ(outcome.diagnostics.rfind("quill: nowhere/DateList.txt cannot be opened", 0), 0U)
      << outcome.diagnostics;
  // In a folder that is there, the date list is the step before.
  folder_.MakeFolder("survey");
  const RunOutcome in_folder = Quill({"export", "camop", "survey"});
  EXPECT_TRUE(EndedWith(in_folder, 1));
  EXPECT_NE(in_folder.diagnostics.find("DateList.txt is not there yet; 'quill periods --days N "
                                       "survey' makes it from AllPictures.txt"),
            std::string::npos)
      << in_folder.diagnostics;
}

TEST_F(ExportCommandTest, CountsTheEndsOfCamopAsHalvesWhenTold) {
  folder_.WriteFile("DateList.txt", kDateList);
  const RunOutcome half = Quill({"export", "camop", "--ends", "half"});
  EXPECT_TRUE(EndedWith(half, 0));
  // The columns run from the earliest start to the latest stop of all locations. Only the ends of
  // a location's whole record are halved: North gate has 0.5 on 03-05 and 03-14, but 1 on 03-08
  // and 03-12 beside its gap. A day in a gap is 0, a day outside the record NA. One day, whose
  // setup and retrieval fall together, gets a single 0.5.
  EXPECT_EQ(half.output,
            "location,2016-03-05,2016-03-06,2016-03-07,2016-03-08,2016-03-09,2016-03-10,"
            "2016-03-11,2016-03-12,2016-03-13,2016-03-14\n"
            "North gate,0.5,1,1,1,0,0,0,1,1,0.5\n"
            "One day,NA,NA,NA,NA,NA,0.5,NA,NA,NA,NA\n");
  const RunOutcome whole = Quill({"export", "camop", "--ends", "whole"});
  EXPECT_TRUE(EndedWith(whole, 0));
  EXPECT_NE(whole.output.find("\nNorth gate,1,1,1,1,0,0,0,1,1,1\n"), std::string::npos)
      << whole.output;
  // The date list is valid here, so the status 2 comes from the pairing of --ends with periods
  // alone.
  const RunOutcome other = Quill({"export", "periods", "--ends", "half"});
  EXPECT_TRUE(EndedWith(other, 2));
  EXPECT_EQ(other.output, "");
  EXPECT_EQ(other.diagnostics,
            "quill: --ends is for camop, not periods\n"
            "quill: run 'quill export --help' to see how it is used\n");
}

TEST_F(ExportCommandTest, RefusesAnUnknownFormatAsAUsageError) {
  folder_.WriteFile("DateList.txt", kDateList);
  const RunOutcome outcome = Quill({"export", "excel"});
  EXPECT_TRUE(EndedWith(outcome, 2));
  EXPECT_EQ(outcome.output, "");
  EXPECT_NE(outcome.diagnostics.find("camop,cttable,gaps,periods"), std::string::npos)
      << outcome.diagnostics;
}

// The date list that quillanderby itself writes reads back as it was cut.
TEST_F(ExportCommandTest, ReadsTheDateListQuillanderbyWrites) {
  // The two locations are interleaved here, yet the table has to list them one after the other.
  // North gate's pictures of 04-09 and 05-20 lie 41 days apart and fall into two periods, while
  // those 2 days apart stay in one.
  folder_.WriteFile("AllPictures.txt",
                    CatalogueLine("North gate", "IMG_0001.JPG", "2016-04-07") +
                        CatalogueLine("North gate", "IMG_0002.JPG", "2016-04-09") +
                        CatalogueLine("South ridge", "IMG_0003.JPG", "2016-04-08") +
                        CatalogueLine("North gate", "IMG_0004.JPG", "2016-05-20") +
                        CatalogueLine("North gate", "IMG_0005.JPG", "2016-05-21") +
                        CatalogueLine("South ridge", "IMG_0006.JPG", "2016-04-10"));
  // The export below reads the DateList.txt that this run makes, so the test cannot go on if it
  // fails.
  ASSERT_EQ(Quillanderby("7\n\n").ExitStatus(), 0);
  const RunOutcome outcome = Quill({"export", "periods"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output,
            "location,start,stop,days\n"
            "North gate,2016-04-07,2016-04-09,3\n"
            "North gate,2016-05-20,2016-05-21,2\n"
            "South ridge,2016-04-08,2016-04-10,3\n");
}

}  // namespace
}  // namespace quill::e2e
