/*
 * Tests the rewriting of a media table whose deployments were split. MediaRows holds where each
 * deploymentID field lies, with the media's deployment and day; WriteMediaTable copies the table,
 * puts the id of the part that holds the day in place of the field, and returns the timestamps
 * asked for. The places are byte offsets into the same table, added in ascending order, so the
 * table must not change between the two steps.
 */
#include "quill/packages/media_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "memory_bytes.h"
#include "string_sink.h"

namespace quill {
namespace {

// A deployment of parts that begin on the days `first_days`, named `ids`.
Deployment DeploymentOf(const std::vector<std::int32_t>& first_days,
                        const std::vector<std::string>& ids) {
  Deployment deployment;
  for (std::size_t part = 0; part < ids.size(); ++part) {
    // Each part ends on the day it begins. The two lists run in parallel, so `first_days` needs at
    // least as many entries as `ids`.
    deployment.cut.parts.push_back({first_days[part], first_days[part]});
    WrittenPart written;
    written.id = ids[part];
    deployment.parts.push_back(written);
  }
  return deployment;
}

// X is split at day 20, Y is not; a blank row, CR LF, a quoted
// deploymentID and a last row without a line end.
constexpr std::string_view kTable =
    "mediaID,deploymentID,timestamp\r\n"
    "m1,X,2021-06-01T09:00:00Z\r\n"
    "m2,\"X\",\"2021-06-02T09:00:00Z\"\r\n"
    "\r\n"
    "m3,Y,2021-06-03T09:00:00Z\r\n"
    "m4,X,2021-06-21T09:00:00Z";

struct Media {
  std::string deployment_field;
  std::uint32_t deployment;
  std::int32_t day;
};

// The rows of kTable, as the split's reading finds them.
MediaRows RowsOfTable() {
  MediaRows rows;
  std::size_t from = 0;
  for (const Media& media :
       {Media{",X,", 0, 1}, Media{",\"X\",", 0, 2}, Media{",Y,", 1, 3}, Media{",X,", 0, 21}}) {
    // The commas in the search text keep it from matching inside another field; the + 1 and - 2
    // then leave them out, while quotes stay in. The first \",X,\" is found at 34, so the field is
    // at 35 with size 1. The next search starts behind it, so the last row's X is not taken for
    // the first.
    const std::size_t at = kTable.find(media.deployment_field, from) + 1;
    const auto size = static_cast<std::uint32_t>(media.deployment_field.size() - 2);
    rows.Add(at, size, media.deployment, media.day);
    from = at + size;
  }
  return rows;
}

TEST(MediaRowsTest, WritesTheTableWithTheDeploymentsOfSplitOnesReplaced) {
  const std::vector<Deployment> deployments = {DeploymentOf({1, 20}, {"X_1", "X_2"}),
                                               DeploymentOf({1}, {"Y"})};
  const std::string second = "\"2021-06-02T09:00:00Z\"";
  const std::string third = "2021-06-03T09:00:00Z";
  const std::vector<TimestampPlace> timestamps = {
      {kTable.find(second), static_cast<std::uint32_t>(second.size())},
      {kTable.find(third), static_cast<std::uint32_t>(third.size())}};
  // Reads of 1 and 5 bytes make fields and timestamps straddle the reads; the last size takes the
  // whole table in one.
  for (const std::size_t step : {std::size_t{1}, std::size_t{5}, kTable.size()}) {
    MemoryBytes bytes(std::string(kTable), step);
    StringSink sink;
    const std::vector<std::string> kept =
        WriteMediaTable(bytes, "media.csv", RowsOfTable(), deployments, timestamps, sink);
    EXPECT_EQ(sink.bytes(),
              "mediaID,deploymentID,timestamp\r\n"
              "m1,X_1,2021-06-01T09:00:00Z\r\n"
              "m2,X_1,\"2021-06-02T09:00:00Z\"\r\n"
              "\r\n"
              "m3,Y,2021-06-03T09:00:00Z\r\n"
              "m4,X_2,2021-06-21T09:00:00Z")
        << "reads of " << step << " bytes";
    // The kept timestamps are the raw bytes of their places, so the second one still has its
    // quotes.
    EXPECT_EQ(kept, (std::vector<std::string>{second, third}));
  }
}

TEST(MediaRowsTest, RefusesATableShorterThanItWasRead) {
  const std::vector<Deployment> deployments = {DeploymentOf({1, 20}, {"X_1", "X_2"}),
                                               DeploymentOf({1}, {"Y"})};
  // Half of the 144 bytes ends inside the second media's timestamp, so the places of m3 and m4 lie
  // past the end.
  MemoryBytes bytes(std::string(kTable.substr(0, kTable.size() / 2)), kTable.size());
  StringSink sink;
  EXPECT_THROW(WriteMediaTable(bytes, "media.csv", RowsOfTable(), deployments, {}, sink),
               FatalError);
}

// A distance of more than 32 bits is carried by rows of no media.
TEST(MediaRowsTest, CarriesALongDistanceOnInRowsOfNoMedia) {
  MediaRows rows;
  rows.Add(10, 3, 0, 1);
  // The first field ends at 13, which leaves a distance of 9 * 2^32 - 6. Nine rows of the largest
  // 32-bit distance, 2^32 - 1, carry all but 3 of it, hence nine extra rows beside the two media.
  const std::uint64_t far = (std::uint64_t{9} << 32) + 7;
  rows.Add(far, 2, 1, 2);
  std::uint64_t end = 0;
  for (const MediaRows::Row& row : rows.rows()) end += row.distance + row.size;
  EXPECT_EQ(end, far + 2);
  EXPECT_EQ(rows.rows().back().deployment, 1U);
  EXPECT_EQ(rows.rows().size(), 2 + 9U);
}

TEST(ReadFieldValuesTest, TakesTheQuotesOffAsTheReaderDoes) {
  EXPECT_EQ(ReadFieldValues({"plain", "\"a \"\"q\"\", b\"", "\"x\"y", "\"two\nlines\""}, ','),
            (std::vector<std::string>{"plain", "a \"q\", b", "xy", "two\nlines"}));
}

}  // namespace
}  // namespace quill
