/*
 * Checks the SVG text that DrawDateListChart makes of a date list, and the XML escaping its labels
 * rely on. The lists are written out as DateList text and parsed by ReadDateList, so the reader is
 * exercised on the way. The chart is searched for fragments instead of being compared whole, which
 * leaves its layout free to change but ties the tests to the exact spelling of attributes and
 * class names. The picture strips depend on an optional PictureDays argument, null where a chart
 * has none.
 */
#include "quill/reports/date_list_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "date_list_text.h"
#include "datelist/date_list_reader.h"
#include "quill/tables/xml_text.h"

namespace quill {
namespace {

// The search resumes one byte after each match, so overlapping matches count: "aa" occurs twice in
// "aaa".
std::size_t Occurrences(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  std::string xml;
  // The literals are split after \xA9 because a hex escape takes every hex digit that follows, and
  // the "e" would join it. The lone \xE9, the \xC3 without its second byte, the control character
  // and U+FFFF, which is sound UTF-8 but no XML character, each become one U+FFFD. The complete
  // characters of two and four bytes pass unchanged.
  AppendXmlText(
      "A&B <\"x\"> 'y' Vall\xC3\xA9"
      "e \xE9t\xC3 \x01 \xEF\xBF\xBF \xF0\x9F\xA6\x8A",
      xml);
  EXPECT_EQ(xml,
            "A&amp;B &lt;&quot;x&quot;&gt; &apos;y&apos; Vall\xC3\xA9"
            "e \xEF\xBF\xBDt\xEF\xBF\xBD "
            "\xEF\xBF\xBD \xEF\xBF\xBD \xF0\x9F\xA6\x8A");
}

TEST(DateListChart, DrawsABarWithItsTooltipForEveryPeriodAndLabelsTheGap) {
  // The gap runs from 21 March to 9 April, 11 days and 9 days, which gives the 20 of its label.
  // The second location has no period, so it adds no bar but still gets its "no period" text.
  const DateList list = ReadDateList(DateListHeader("Bridge & <Ford>") +
                                         "  2\r\n"
                                         "2017  3  1 2017  3 20\r\n"
                                         "2017  4 10 2017  4 30\r\n" +
                                         DateListHeader("Empty") + "  0\r\n",
                                     "DateList.txt");
  const std::string svg = DrawDateListChart(list, "DateList.txt", nullptr);
  // rfind from position 0 can match only at the start, so this tests the beginning of the file.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0U);
  EXPECT_EQ(Occurrences(svg, "<rect x="), 2U);
  EXPECT_NE(svg.find("<title>Bridge &amp; &lt;Ford&gt;: 2017-03-01 to 2017-03-20, 20 "
                     "days</title>"),
            std::string::npos);
  EXPECT_NE(svg.find("<title>Bridge &amp; &lt;Ford&gt;: no pictures from 2017-03-21 to "
                     "2017-04-09, 20 days</title>20 d</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">no period</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Mar</text>"), std::string::npos);
  EXPECT_NE(svg.find(">2017</text>"), std::string::npos);
  // Self-contained: nothing is fetched from elsewhere.
  EXPECT_EQ(svg.find("href"), std::string::npos);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("@import"), std::string::npos);
}

TEST(DateListChart, HeadsTheChartWithTheSurveyItsSpanAndALegend) {
  const DateList list = ReadDateList(DateListHeader("North gate") +
                                         "  2\r\n"
                                         "2017  3  1 2017  3 20\r\n"
                                         "2017  4 10 2017  4 30\r\n",
                                     "DateList.txt");
  // The title is escaped like the names. The span counts both its ends: 31 days of March and 30 of
  // April make 61.
  const std::string svg = DrawDateListChart(list, "Survey & 2017", nullptr);
  EXPECT_NE(svg.find(">Survey &amp; 2017: 2017-03-01 to 2017-04-30, 61 days</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">operating period</text>"), std::string::npos);
  EXPECT_NE(svg.find(">days of a gap</text>"), std::string::npos);
  // The strip has its entry only where the chart has strips.
  EXPECT_EQ(svg.find(">pictures per day</text>"), std::string::npos);
  PictureDays pictures;
  // The single location's counts lie between the two offsets, one for each of the 61 days of the
  // span.
  pictures.offsets = {0, 61};
  pictures.counts.assign(61, 1);
  EXPECT_NE(DrawDateListChart(list, "s", &pictures).find(">pictures per day</text>"),
            std::string::npos);
  // A list without locations has no first or last day, so the heading must say so instead of
  // giving a span.
  EXPECT_NE(DrawDateListChart(ReadDateList("", "DateList.txt"), "empty", nullptr)
                .find(">empty: no period</text>"),
            std::string::npos);
}

// Days have ticks, and numbers where they fit, when the span is about three
// months or less.
struct DayTicksCase {
  const char* name;
  // Written in the columns of a DateList record, since the test pastes it between the count and
  // the line end.
  const char* period;  // the one period of the date list
  bool ticks;
  std::vector<const char*> numbered;  // days whose numbers are shown
  std::vector<const char*> not_numbered;
};

class DayTicksTest : public ::testing::TestWithParam<DayTicksCase> {};

TEST_P(DayTicksTest, MarkTheDaysOfAShortSpan) {
  const DateList list =
      ReadDateList(DateListHeader("A") + "  1\r\n" + GetParam().period + "\r\n", "DateList.txt");
  const std::string svg = DrawDateListChart(list, "s", nullptr);
  EXPECT_EQ(svg.find("<path class='d'") != std::string::npos, GetParam().ticks);
  // The "'>" in front and the tag behind enclose the whole label, so that "1" is not found inside
  // "21".
  for (const char* day : GetParam().numbered) {
    EXPECT_NE(svg.find(std::string("'>") + day + "</text>"), std::string::npos) << day;
  }
  for (const char* day : GetParam().not_numbered) {
    EXPECT_EQ(svg.find(std::string("class='dl' x='") + "'>" + day), std::string::npos) << day;
    EXPECT_EQ(svg.find(std::string("'>") + day + "</text>"), std::string::npos) << day;
  }
}

// The last span is one day longer than the second, 93 days against 92, so the two hold the limit
// between them. In the second, 31 would be due as an odd day but is left out beside the next
// month's 1.
INSTANTIATE_TEST_SUITE_P(
    Spans, DayTicksTest,
    ::testing::Values(
        // 20 days at 40 pixels: every day numbered.
        DayTicksCase{"EveryDayOfAShortSpan", "2017  3  1 2017  3 20", true, {"1", "2", "20"}, {}},
        // 92 days at 10 pixels: every other day from each month's 1st, none
        // just before the next month's.
        DayTicksCase{"EveryOtherDayOfThreeMonths",
                     "2017  3  1 2017  5 31",
                     true,
                     {"1", "3", "29"},
                     {"2", "31"}},
        DayTicksCase{"NoneOverThreeMonths", "2017  3  1 2017  6  1", false, {}, {"3", "29"}}),
    [](const ::testing::TestParamInfo<DayTicksCase>& test) {
      return std::string(test.param.name);
    });

TEST(DateListChart, DrawsEachStripOfPicturesAsOnePath) {
  const DateList list =
      ReadDateList(DateListHeader("A") + "  1\r\n2017  3  1 2017  3  5\r\n", "DateList.txt");
  PictureDays pictures;
  pictures.offsets = {0, 5};
  pictures.counts = {4, 4, 0, 1, 16};
  // The tooltip sums 4 + 4 + 0 + 1 + 16 = 25 pictures and counts only the 4 days that have some.
  const std::string svg = DrawDateListChart(list, "DateList.txt", &pictures);
  EXPECT_EQ(Occurrences(svg, "<path class='s'"), 1U);
  EXPECT_NE(svg.find("<title>A: 25 pictures on 4 days, at most 16 on one day</title>"),
            std::string::npos);
  // Heights by the square root of the share of the busiest day: 4, 4 (one
  // step), 0, 2, 8 pixels.
  const std::size_t path = svg.find("<path class='s' d='");
  // 19 is the length of the searched prefix, so d is the path data up to its closing quote.
  const std::string d = svg.substr(path + 19, svg.find('\'', path + 19) - path - 19);
  // The steps are relative, and negative is up: 4 up for the first two days together, 4 down to
  // the empty day, 2 up, then 6 more to the full 8.
  EXPECT_NE(d.find("v-4h"), std::string::npos) << d;
  EXPECT_NE(d.find("v4h"), std::string::npos) << d;
  EXPECT_NE(d.find("v-2h"), std::string::npos) << d;
  EXPECT_NE(d.find("v-6h"), std::string::npos) << d;
}

}  // namespace
}  // namespace quill
