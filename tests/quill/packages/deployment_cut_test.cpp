#include "quill/packages/deployment_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

struct Day {
  int year;
  int month;
  int day;
};

struct Part {
  Day first;
  Day last;
};

struct CutCase {
  const char* name;
  Day start;
  Day end;
  std::vector<Day> media;  // in any order, days any number of times
  std::int32_t threshold;
  std::vector<Part> parts;
  std::int32_t head_days;  // 0: the first part starts at the deployment's start
  std::int32_t tail_days;  // 0: the last part ends at the deployment's end
  std::int64_t deployed_days;
  std::int64_t operating_days;
  // The first part starts at a media taken before the deployment's start;
  // the last ends at one taken after its end.
  bool start_widened = false;
  bool end_widened = false;
};

PictureRow RowOf(const Day& day) { return DeploymentDay(day.year, day.month, day.day); }

// An instant on the day: the day number's seconds, some hours into it.
std::int64_t InstantOf(const Day& day) {
  return std::int64_t{RowOf(day).day_number} * 86400 + 3600 * (day.day % 12);
}

class DeploymentCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(DeploymentCutTest, CutsAtGapsAndMovesAHeadOrTailOfMoreThanTheThreshold) {
  const CutCase& test = GetParam();
  MediaDays media;
  for (const Day& day : test.media) media.Add(RowOf(day), InstantOf(day));
  std::vector<PictureRow> rows;
  PeriodList periods;
  DeploymentCut cut;
  CutDeployment({RowOf(test.start), RowOf(test.end), InstantOf(test.start), InstantOf(test.end)},
                media, test.threshold, rows, periods, cut);
  ASSERT_EQ(cut.parts.size(), test.parts.size());
  for (std::size_t i = 0; i < test.parts.size(); ++i) {
    EXPECT_EQ(cut.parts[i].first_day, RowOf(test.parts[i].first).day_number) << "part " << i;
    EXPECT_EQ(cut.parts[i].last_day, RowOf(test.parts[i].last).day_number) << "part " << i;
    EXPECT_EQ(cut.parts[i].first_instant, InstantOf(test.parts[i].first)) << "part " << i;
    EXPECT_EQ(cut.parts[i].last_instant, InstantOf(test.parts[i].last)) << "part " << i;
  }
  EXPECT_EQ(cut.head_moved, test.head_days != 0);
  EXPECT_EQ(cut.tail_moved, test.tail_days != 0);
  EXPECT_EQ(cut.head_days, test.head_days);
  EXPECT_EQ(cut.tail_days, test.tail_days);
  EXPECT_EQ(cut.start_widened, test.start_widened);
  EXPECT_EQ(cut.end_widened, test.end_widened);
  EXPECT_EQ(cut.deployed_days, test.deployed_days);
  EXPECT_EQ(cut.operating_days, test.operating_days);
}

INSTANTIATE_TEST_SUITE_P(
    Deployments, DeploymentCutTest,
    ::testing::Values(
        // Gaps of exactly the threshold keep one part; the head and tail
        // of exactly the threshold stay.
        CutCase{"GapsOfTheThreshold",
                {2021, 3, 1},
                {2021, 3, 31},
                {{2021, 3, 8}, {2021, 3, 15}, {2021, 3, 22}, {2021, 3, 24}},
                7,
                {{{2021, 3, 8}, {2021, 3, 24}}},
                0,
                0,
                31,
                31},
        // One day more cuts, in media given out of order and many times.
        CutCase{"GapsOfMoreThanTheThreshold",
                {2021, 3, 1},
                {2021, 3, 31},
                {{2021, 3, 20},
                 {2021, 3, 2},
                 {2021, 3, 2},
                 {2021, 3, 10},
                 {2021, 3, 28},
                 {2021, 3, 10},
                 {2021, 3, 3}},
                7,
                {{{2021, 3, 2}, {2021, 3, 10}},
                 {{2021, 3, 20}, {2021, 3, 20}},
                 {{2021, 3, 28}, {2021, 3, 28}}},
                0,
                0,
                31,
                // 1-10, 20, 28-31
                10 + 1 + 4},
        // A camera that died three weeks before it was collected: one
        // part, its end moved to the last media.
        CutCase{"DeadTail",
                {2020, 5, 30},
                {2020, 7, 1},
                {{2020, 5, 30}, {2020, 6, 5}, {2020, 6, 9}},
                7,
                {{{2020, 5, 30}, {2020, 6, 9}}},
                0,
                22,
                33,
                11},
        CutCase{"LateHeadAndDeadTail",
                {2020, 5, 1},
                {2020, 6, 30},
                {{2020, 5, 20}, {2020, 5, 21}, {2020, 6, 10}},
                10,
                {{{2020, 5, 20}, {2020, 5, 21}}, {{2020, 6, 10}, {2020, 6, 10}}},
                19,
                20,
                61,
                3},
        // Across the end of February of a leap year, in the calendar of
        // quillanderby's day numbers (every fourth year a leap year).
        CutCase{"AcrossALeapDay",
                {2020, 2, 20},
                {2020, 3, 10},
                {{2020, 2, 26}, {2020, 3, 3}, {2020, 3, 5}},
                5,
                {{{2020, 2, 26}, {2020, 2, 26}}, {{2020, 3, 3}, {2020, 3, 5}}},
                6,
                0,
                20,
                1 + 8},
        CutCase{"AcrossAYearsEnd",
                {2019, 12, 20},
                {2020, 1, 12},
                {{2019, 12, 20}, {2019, 12, 29}, {2020, 1, 12}},
                3,
                {{{2019, 12, 20}, {2019, 12, 20}},
                 {{2019, 12, 29}, {2019, 12, 29}},
                 {{2020, 1, 12}, {2020, 1, 12}}},
                0,
                0,
                24,
                3},
        // A deployment of one day and its one media.
        CutCase{"OneDay",
                {2022, 8, 1},
                {2022, 8, 1},
                {{2022, 8, 1}},
                2,
                {{{2022, 8, 1}, {2022, 8, 1}}},
                0,
                0,
                1,
                1},
        // Without media: nothing to cut, operating throughout.
        CutCase{"NoMedia", {2022, 8, 1}, {2022, 9, 30}, {}, 2, {}, 0, 0, 61, 61},
        // Media taken before the start or after the end: the deployment
        // is widened to hold them, a day before the start never cuts,
        // and the days outside count as deployed.
        CutCase{"MediaBeforeTheStart",
                {2021, 3, 10},
                {2021, 3, 31},
                {{2021, 3, 8}, {2021, 3, 12}, {2021, 3, 30}},
                30,
                {{{2021, 3, 8}, {2021, 3, 30}}},
                0,
                0,
                24,
                24,
                true,
                false},
        CutCase{"MediaAfterTheEnd",
                {2021, 3, 1},
                {2021, 3, 10},
                {{2021, 3, 2}, {2021, 3, 14}},
                7,
                {{{2021, 3, 2}, {2021, 3, 2}}, {{2021, 3, 14}, {2021, 3, 14}}},
                0,
                0,
                14,
                3,
                false,
                true},
        // Every media before the start: one part, from the first media to
        // the last, which moves the end more than the threshold earlier.
        CutCase{"AllMediaBeforeTheStart",
                {2021, 6, 1},
                {2021, 6, 30},
                {{2021, 5, 20}, {2021, 5, 22}},
                7,
                {{{2021, 5, 20}, {2021, 5, 22}}},
                0,
                39,
                42,
                3,
                true,
                false},
        // Media on both sides, split: the first part from the media before
        // the start, the last to the media after the end.
        CutCase{"MediaOnBothSidesOfASplit",
                {2021, 3, 5},
                {2021, 3, 20},
                {{2021, 3, 1}, {2021, 3, 6}, {2021, 3, 25}},
                5,
                {{{2021, 3, 1}, {2021, 3, 6}}, {{2021, 3, 25}, {2021, 3, 25}}},
                0,
                0,
                25,
                6 + 1,
                true,
                true}),
    [](const ::testing::TestParamInfo<CutCase>& test) { return std::string(test.param.name); });

// Many media, the same days over and over in shuffled order, keep each day
// once and cut as the days alone do.
TEST(MediaDaysTest, KeepsEachDayOnceHoweverManyMediaThereAre) {
  MediaDays media;
  for (int round = 0; round < 1000; ++round) {
    for (const int day : {9, 1, 5, 1, 30, 12}) media.Add(DeploymentDay(2021, 1, day), round);
  }
  media.Order();
  std::vector<std::int32_t> days;
  for (const MediaDays::Day& day : media.days()) {
    days.push_back(day.row.day);
    EXPECT_EQ(day.first_instant, 0);
    EXPECT_EQ(day.last_instant, 999);
  }
  EXPECT_EQ(days, (std::vector<std::int32_t>{1, 5, 9, 12, 30}));
  std::vector<PictureRow> rows;
  PeriodList periods;
  DeploymentCut cut;
  CutDeployment({DeploymentDay(2021, 1, 1), DeploymentDay(2021, 1, 31), 0, 0}, media, 3, rows,
                periods, cut);
  ASSERT_EQ(cut.parts.size(), 4U);
  EXPECT_LE(media.days().capacity(), 256U);
}

// Of the media at a part's first or last instant, the one that comes first
// in the table gives the timestamp, whatever the order the days come in.
TEST(MediaDaysTest, TakesTheTimestampThatComesFirstInTheTableAtEachEnd) {
  MediaDays media;
  const PictureRow first = DeploymentDay(2021, 1, 1);
  const PictureRow second = DeploymentDay(2021, 1, 2);
  media.Add(second, 200, {500, 25});
  media.Add(first, 100, {600, 25});  // the first instant
  media.Add(first, 100, {700, 25});
  media.Add(second, 300, {800, 25});  // the last instant
  media.Add(first, 100, {400, 25});   // the first instant, earlier in the table
  media.Add(second, 300, {900, 25});
  std::vector<PictureRow> rows;
  PeriodList periods;
  DeploymentCut cut;
  CutDeployment({first, second, 100, 300}, media, 3, rows, periods, cut);
  ASSERT_EQ(cut.parts.size(), 1U);
  EXPECT_EQ(cut.parts[0].first_instant, 100);
  EXPECT_EQ(cut.parts[0].first_timestamp.begin, 400U);
  EXPECT_EQ(cut.parts[0].last_instant, 300);
  EXPECT_EQ(cut.parts[0].last_timestamp.begin, 800U);
}

TEST(PartOfDayTest, FindsThePartThatBeginsLastOnOrBeforeTheDay) {
  DeploymentCut cut;
  cut.parts = {{10, 12}, {20, 25}, {40, 40}};
  const std::vector<std::pair<std::int32_t, std::size_t>> cases = {
      {5, 0}, {10, 0}, {12, 0}, {15, 0}, {20, 1}, {25, 1}, {39, 1}, {40, 2}, {99, 2}};
  for (const auto& [day, part] : cases) EXPECT_EQ(PartOfDay(cut, day), part) << "day " << day;
}

}  // namespace
}  // namespace quill
