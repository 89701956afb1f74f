/*
 * Runs MAIN from start to end on a console and a folder held in memory and checks the exit status,
 * the screen, the diagnostic text and the files left behind. A test sets up the folder, hands Run
 * everything the user types and compares what was captured. With a readable catalogue the run
 * shows counts, asks its question, writes the date list and waits for a line; without one it
 * reports that and goes straight to the wait. Runs that fail end with status 127 and differ in how
 * far the screen and the date list had got.
 */
#include "run/main_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/memory_console.h"
#include "support/memory_folder.h"
#include "support/program_text.h"

namespace quill {
namespace {

using test_support::Counts;
using test_support::Header;
using test_support::kBanner;
using test_support::kMissing;
using test_support::kQuestion;
using test_support::kRetry;
using test_support::kSuccess;

std::string Line(std::string_view name, std::string_view date) {
  return test_support::Picture(name, "IMG_0001.JPG", date);
}

// Its place and dates occur in no catalogue of these tests, so an untouched list, or a remnant of
// it, can be told from a new one.
const std::string kEarlierDateList = Header("Old place") + "  1\r\n2001  1  1 2001  1  2\r\n";

// The function passed to MAIN has no object to write to, so its messages gather in this one static
// string. Run has to clear it first, or the text of an earlier run would count for the next.
std::string& Diagnostic() {
  static std::string text;
  return text;
}

void CollectDiagnostic(const char* message) { Diagnostic() += message; }

// One run through MAIN in a folder held in memory, with what it wrote to
// standard output, to standard error and to the folder.
class WholeRun : public ::testing::Test {
 protected:
  // The folder is kept between calls, so a second Run in the same test starts with the files the
  // first one left. Console and diagnostic text start anew.
  int Run(const std::string& input) {
    console_ = std::make_unique<test_support::MemoryConsole>(input);
    Diagnostic().clear();
    const int status = MAIN(*console_, folder_, CollectDiagnostic);
    output_ = console_->output;
    diagnostic_ = Diagnostic();
    return status;
  }

  void ExpectDiagnosticNames(std::string_view what) {
    EXPECT_NE(diagnostic_.find(what), std::string::npos) << diagnostic_;
  }

  // Indexing adds an empty file when there is none, so even a look through Catalogue or DateList
  // can change the folder. Where absence matters, HasDateList has to be asked first.
  std::string& Catalogue() { return folder_.files["AllPictures.txt"]; }
  bool HasDateList() const { return folder_.files.count("DateList.txt") != 0; }
  std::string& DateList() { return folder_.files["DateList.txt"]; }

  test_support::MemoryFolder folder_;
  std::unique_ptr<test_support::MemoryConsole> console_;
  std::string output_;
  std::string diagnostic_;
};

TEST_F(WholeRun, NormalRunWithRetries) {
  // North gate comes in two separate runs of lines. The counts show 3 runs, the longest of 3
  // pictures, while the date list names the place once with its four dates sorted. At 7 days the
  // gaps of 4, 21 and 3 days give two periods, split between 9 and 30 March.
  Catalogue() = Line("North gate", "2016 03 09") + Line("North gate", "2016 03 05") +
                Line("North gate", "2016 03 30") + Line("Pond", "2016-03-01") +
                Line("Pond", "2016-03-02") + Line("North gate", "2016/04/02");
  DateList() = kEarlierDateList + kEarlierDateList;

  // 1 and 40 are out of range and the comma keeps the 40, which makes three retry lines; the empty
  // line is passed over without one. The last empty line ends the final wait.
  EXPECT_EQ(Run("1\n40 5\n,\n\n7 days\n\n"), 0);
  EXPECT_EQ(output_, kBanner + Counts(3, 6, 3) + kQuestion + kRetry + kRetry + kRetry + kSuccess);
  EXPECT_EQ(DateList(), Header("North gate") + "  2\r\n" + "2016  3  5 2016  3  9\r\n" +
                            "2016  3 30 2016  4  2\r\n" + Header("Pond") + "  1\r\n" +
                            "2016  3  1 2016  3  2\r\n");
  EXPECT_EQ(diagnostic_, "");
}

TEST_F(WholeRun, OneRecordGivesOnePeriod) {
  Catalogue() = "North gate                IMG_0001.JPG              2016-03-05\r\n";
  EXPECT_EQ(Run("7\r\n\r\n"), 0);
  EXPECT_EQ(output_, kBanner + Counts(1, 1, 1) + kQuestion + kSuccess);
  EXPECT_EQ(DateList(), Header("North gate") + "  1\r\n2016  3  5 2016  3  5\r\n");
}

TEST_F(WholeRun, ShortWayWhenTheCatalogueIsMissing) {
  const std::string shown = kBanner + kMissing;
  // The single line goes to the wait, as no question is asked, and the status is 0 although no
  // list was made.
  EXPECT_EQ(Run("\n"), 0);
  EXPECT_EQ(output_, shown);
  EXPECT_FALSE(HasDateList());

  // An earlier date list stays as it was.
  DateList() = kEarlierDateList;
  EXPECT_EQ(Run("some text\n"), 0);
  EXPECT_EQ(output_, shown);
  EXPECT_EQ(DateList(), kEarlierDateList);
}

// A catalogue that is there but cannot be read is treated like a missing one, and neither file is
// changed.
TEST_F(WholeRun, ShortWayWhenTheCatalogueCannotBeRead) {
  Catalogue() = Line("North gate", "2016 03 05");
  folder_.unreadable["AllPictures.txt"] = true;
  DateList() = kEarlierDateList;
  EXPECT_EQ(Run("last line without a line feed"), 0);
  EXPECT_EQ(output_, kBanner + kMissing);
  EXPECT_EQ(DateList(), kEarlierDateList);
  EXPECT_EQ(Catalogue(), Line("North gate", "2016 03 05"));
}

TEST_F(WholeRun, EndOfInputAtTheWaitOfTheShortWay) {
  EXPECT_EQ(Run(""), 127);
  EXPECT_EQ(output_, kBanner + kMissing);
  EXPECT_NE(diagnostic_, "");
}

TEST_F(WholeRun, EmptyCatalogue) {
  // An empty catalogue is not a missing one: the question is still asked, the maximum is shown as
  // 1 and the earlier list is replaced by an empty file.
  Catalogue() = "";
  DateList() = kEarlierDateList;
  EXPECT_EQ(Run("7\n\n"), 0);
  EXPECT_EQ(output_, kBanner + Counts(0, 0, 1) + kQuestion + kSuccess);
  ASSERT_TRUE(HasDateList());
  EXPECT_EQ(DateList(), "");
}

TEST_F(WholeRun, BadYearOnLine3EndsTheSurvey) {
  // The bad year has a letter O in place of its zero. The survey meets it before the counts are
  // shown, so only the banner appears and the earlier list is still whole.
  Catalogue() = Line("A", "2016 03 05") + Line("A", "2016 03 06") + Line("B", "2O16 03 07") +
                Line("B", "2016 03 08");
  DateList() = kEarlierDateList;
  EXPECT_EQ(Run("7\n\n"), 127);
  EXPECT_EQ(output_, kBanner);
  EXPECT_EQ(DateList(), kEarlierDateList);
  ExpectDiagnosticNames("AllPictures.txt");
  ExpectDiagnosticNames("line 3");
}

TEST_F(WholeRun, BadMonthOnLine3EndsTheFiling) {
  // The survey lets a bad month pass, so counts and question appear; filing then fails before a
  // date list exists.
  Catalogue() = Line("A", "2016 03 05") + Line("A", "2016 03 06") + Line("B", "2016 1x 07") +
                Line("B", "2016 03 08");
  EXPECT_EQ(Run("1\n7\n\n"), 127);
  EXPECT_EQ(output_, kBanner + Counts(2, 4, 2) + kQuestion + kRetry);
  EXPECT_FALSE(HasDateList());
  ExpectDiagnosticNames("AllPictures.txt");
  ExpectDiagnosticNames("line 3");  // counted from 1 again in the filing pass
}

TEST_F(WholeRun, AnswerThatIsNoValueEndsTheRun) {
  Catalogue() = Line("A", "2016 03 05");
  DateList() = kEarlierDateList;
  // 1 brings only a retry, but a word that cannot be read as a value ends the run.
  EXPECT_EQ(Run("1\nseven\n\n"), 127);
  EXPECT_EQ(output_, kBanner + Counts(1, 1, 1) + kQuestion + kRetry);
  EXPECT_EQ(DateList(), kEarlierDateList);
  EXPECT_NE(diagnostic_, "");
}

TEST_F(WholeRun, EndOfInputAtTheQuestion) {
  Catalogue() = Line("A", "2016 03 05");
  // Blank lines are no answers and bring no retry line; reading goes on until the input ends.
  EXPECT_EQ(Run("\n  \n"), 127);
  EXPECT_EQ(output_, kBanner + Counts(1, 1, 1) + kQuestion);
  EXPECT_FALSE(HasDateList());
  EXPECT_NE(diagnostic_, "");
}

TEST_F(WholeRun, EndOfInputAtTheFinalWait) {
  Catalogue() = Line("A", "2016 03 05") + Line("A", "2016 03 20");
  EXPECT_EQ(Run("7\n"), 127);
  EXPECT_EQ(output_, kBanner + Counts(1, 2, 2) + kQuestion + kSuccess);
  // The date list is complete and closed before the wait.
  EXPECT_EQ(DateList(),
            Header("A") + "  2\r\n" + "2016  3  5 2016  3  5\r\n" + "2016  3 20 2016  3 20\r\n");
  EXPECT_NE(diagnostic_, "");
}

}  // namespace
}  // namespace quill
