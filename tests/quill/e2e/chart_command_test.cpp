/*
 * Runs quill's chart command on small surveys laid out in folder_ and checks the exit status, the
 * messages and the SVG it leaves. Each test writes its DateList.txt, and AllPictures.txt where
 * pictures matter, before the run, then reads the folder back. A run that ends with status 1 has
 * to leave the folder's files as they were. The drawing is checked by a few telling fragments, not
 * as a whole.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "date_list_text.h"
#include "quill_fixture.h"

namespace quill::e2e {
namespace {

using ChartCommandTest = QuillTest;

// The two periods set the span that the chart's heading gives: 2017-03-01 to 2017-04-30 is 31 days
// of March and 30 of April, 61 with both ends counted.
const std::string kDateList = DateListHeader("North gate") +
                              "  2\r\n"
                              "2017  3  1 2017  3 20\r\n"
                              "2017  4 10 2017  4 30\r\n";

// One picture falls on the first and one on the last day of each period, hence 4 pictures on 4
// days and at most 1 on one day.
const std::string kCatalogue = CatalogueLine("North gate", "IMG_0001.JPG", "2017-03-01") +
                               CatalogueLine("North gate", "IMG_0002.JPG", "2017-03-20") +
                               CatalogueLine("North gate", "IMG_0003.JPG", "2017-04-10") +
                               CatalogueLine("North gate", "IMG_0004.JPG", "2017-04-30");

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Moving on by one character, not by the length of part, counts overlapping matches too: "aa" is
  // found twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST_F(ChartCommandTest, DrawsTheFolderIntoDateListSvgWithItsPictures) {
  folder_.MakeFolder("survey");
  folder_.WriteFile("survey/DateList.txt", kDateList);
  folder_.WriteFile("survey/AllPictures.txt", kCatalogue);
  const RunOutcome outcome = Quill({"chart", "survey"});
  EXPECT_TRUE(EndedWith(outcome, 0));
  EXPECT_EQ(outcome.output, "");
  // The path as the system writes it: survey/DateList.svg, or with \ on Windows.
  EXPECT_EQ(outcome.diagnostics.rfind("quill: chart written to survey", 0), 0U)
      << outcome.diagnostics;
  EXPECT_NE(outcome.diagnostics.find("DateList.svg, to open in a web browser\n"), std::string::npos)
      << outcome.diagnostics;
  const std::optional<std::string> svg = folder_.ReadFile("survey/DateList.svg");
  // ASSERT ends the test here when no chart was written, since the checks below dereference svg.
  ASSERT_TRUE(svg);
  // Headed by the folder's name and the span of its dates.
  EXPECT_NE(svg->find(">survey: 2017-03-01 to 2017-04-30, 61 days</text>"), std::string::npos);
  EXPECT_EQ(Occurrences(*svg, "<rect x="), 2U);
  EXPECT_NE(svg->find("<title>North gate: 4 pictures on 4 days, at most 1 on one day</title>"),
            std::string::npos);
}

TEST_F(ChartCommandTest, LeavesThePicturesOutWhenTold) {
  folder_.WriteFile("DateList.txt", kDateList);
  folder_.WriteFile("AllPictures.txt", kCatalogue);
  EXPECT_TRUE(EndedWith(Quill({"chart", "--no-pictures", "-o", "periods.svg"}), 0));
  const std::optional<std::string> svg = folder_.ReadFile("periods.svg");
  ASSERT_TRUE(svg);
  // AllPictures.txt is there and readable, so it is --no-pictures that keeps this class out of the
  // chart, not a lack of pictures.
  EXPECT_EQ(svg->find("class='s'"), std::string::npos);
  EXPECT_FALSE(folder_.ReadFile("DateList.svg"));
}

TEST_F(ChartCommandTest, ReplacesAnEarlierChartOnlyWithForce) {
  folder_.WriteFile("DateList.txt", kDateList);
  folder_.WriteFile("DateList.svg", "earlier");
  const RunOutcome refused = Quill({"chart"});
  EXPECT_TRUE(EndedWith(refused, 1));
  EXPECT_NE(refused.diagnostics.find("DateList.svg exists already; --force replaces it"),
            std::string::npos)
      << refused.diagnostics;
  EXPECT_EQ(folder_.ReadFile("DateList.svg"), "earlier");
  const RunOutcome forced = Quill({"chart", "--force"});
  EXPECT_TRUE(EndedWith(forced, 0));
  // Without AllPictures.txt the chart is drawn without strips, and says so.
  EXPECT_EQ(forced.diagnostics,
            "quill: no AllPictures.txt: the chart has no strips of pictures\n"
            "quill: chart written to DateList.svg, to open in a web browser\n");
  EXPECT_NE(folder_.ReadFile("DateList.svg")->find("<svg "), std::string::npos);
}

TEST_F(ChartCommandTest, WritesNoChartWhenAnInputCannotBeRead) {
  folder_.WriteFile("DateList.txt",
                    DateListHeader("North gate") + "  2\r\n2017  3  1 2017  3 20\r\n");
  const RunOutcome broken_list = Quill({"chart"});
  EXPECT_TRUE(EndedWith(broken_list, 1));
  EXPECT_NE(broken_list.diagnostics.find("DateList.txt, line 2: the count on line 2 gives 2 "
                                         "periods, but the file ends after 1"),
            std::string::npos)
      << broken_list.diagnostics;
  // The whole folder is compared, so a chart begun and left behind under another name would fail
  // here too.
  EXPECT_EQ(folder_.Entries(), std::set<std::string>{"DateList.txt"});

  // The date list has to be whole again, or the run could fail on it before the bad date in the
  // catalogue is met.
  folder_.WriteFile("DateList.txt", kDateList);
  folder_.WriteFile("AllPictures.txt",
                    kCatalogue + CatalogueLine("North gate", "IMG_0005.JPG", "2017-0x-30"));
  const RunOutcome broken_catalogue = Quill({"chart"});
  EXPECT_TRUE(EndedWith(broken_catalogue, 1));
  EXPECT_NE(broken_catalogue.diagnostics.find("AllPictures.txt, line 5"), std::string::npos)
      << broken_catalogue.diagnostics;
  // The outer parentheses keep the macro from taking the comma between the two names as the end of
  // an argument.
  EXPECT_EQ(folder_.Entries(), (std::set<std::string>{"AllPictures.txt", "DateList.txt"}));
}

}  // namespace
}  // namespace quill::e2e
