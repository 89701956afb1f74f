/*
 * Checks the exact bytes CsvWriter puts into a StringSink: which fields it quotes, how it doubles
 * the quotes inside them and how it ends rows. A row is made by one Field call for each value and
 * then EndRow.
 */
#include "quill/tables/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "string_sink.h"

namespace quill {
namespace {

std::string Row(const std::vector<std::string>& fields) {
  StringSink sink;
  CsvWriter csv(sink);
  for (const std::string& field : fields) csv.Field(field);
  csv.EndRow();
  return sink.bytes();
}

struct QuotingCase {
  std::string field;
  std::string written;
};

class CsvQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(CsvQuoting, QuotesOnlyWhereAReaderNeedsIt) {
  // The second field keeps the empty case from being a row's only field, which is written as a
  // pair of quotes instead.
  EXPECT_EQ(Row({GetParam().field, "x"}), GetParam().written + ",x\n");
}

// The accented literals are split before the "e" because it is a hex digit and would be read as
// part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvQuoting,
    ::testing::Values(QuotingCase{"North gate", "North gate"}, QuotingCase{"", ""},
                      QuotingCase{"NA", "NA"},
                      QuotingCase{"Vall\xC3\xA9"
                                  "e",
                                  "Vall\xC3\xA9"
                                  "e"},
                      QuotingCase{"A,B", "\"A,B\""},
                      QuotingCase{"say \"hi\"", "\"say \"\"hi\"\"\""},
                      QuotingCase{"two\nlines", "\"two\nlines\""}, QuotingCase{"cr\r", "\"cr\r\""},
                      QuotingCase{"  left", "\"  left\""}, QuotingCase{"right ", "\"right \""},
                      QuotingCase{"\ttab", "\"\ttab\""}, QuotingCase{"in side", "in side"}));

TEST(CsvWriter, WritesRowsWithLfAndNeverAnEmptyLine) {
  StringSink sink;
  CsvWriter csv(sink);
  csv.Field("a");
  csv.Field("");
  csv.EndRow();
  csv.Field("");  // one empty field: an empty line would be passed over by readers
  csv.EndRow();
  csv.Field("b");
  csv.EndRow();
  EXPECT_EQ(sink.bytes(), "a,\n\"\"\nb\n");
}

}  // namespace
}  // namespace quill
