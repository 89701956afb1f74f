#include "quill/tables/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/fatal_error.h"
#include "memory_bytes.h"

namespace quill {
namespace {

using Records = std::vector<std::vector<std::string>>;

struct Table {
  Records records;
  std::vector<std::uint64_t> rows;
};

Table ReadAll(const std::string& bytes, std::size_t step, char delimiter = ',',
              CsvReader::Parsing parsing = CsvReader::Parsing::kAhead) {
  MemoryBytes source(bytes, step);
  CsvReader reader(source, "t.csv", delimiter, parsing);
  Table table;
  while (reader.ReadRecord()) {
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < reader.field_count(); ++i) fields.emplace_back(reader.Field(i));
    table.records.push_back(std::move(fields));
    table.rows.push_back(reader.row_number());
  }
  return table;
}

struct CsvCase {
  const char* name;
  std::string bytes;
  Records records;
  char delimiter = ',';
};

class CsvReaderTest : public ::testing::TestWithParam<CsvCase> {};

// Every case reads alike whether the bytes come at once or one by one, so
// that no record, quote or line end is split wrongly at a block's edge.
TEST_P(CsvReaderTest, ReadsTheRecordsInReadsOfAnySize) {
  for (const std::size_t step :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, CsvReader::kBlockSize}) {
    EXPECT_EQ(ReadAll(GetParam().bytes, step, GetParam().delimiter).records, GetParam().records)
        << "reads of " << step << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvReaderTest,
    ::testing::Values(
        CsvCase{"LineFeeds", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"CrLf", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"LoneCr", "a,b\r1,2\r", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"NoFinalLineEnd", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"EmptyFields", ",a,,\n", {{"", "a", "", ""}}},
        CsvCase{"Quoted", "\"a,b\",\"\",c\n", {{"a,b", "", "c"}}},
        CsvCase{"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", {{"say \"hi\"", "\""}}},
        CsvCase{"LineBreaksInQuotes",
                "\"one\ntwo\",\"three\r\nfour\"\r\nx\n",
                {{"one\ntwo", "three\r\nfour"}, {"x"}}},
        CsvCase{"ByteOrderMark", "\xEF\xBB\xBF\"Station\",b\n", {{"Station", "b"}}},
        CsvCase{"ByteOrderMarkAlone", "\xEF\xBB\xBF", {}},
        CsvCase{"BlankLine", "a\n\nb\n", {{"a"}, {""}, {"b"}}}, CsvCase{"Empty", "", {}},
        CsvCase{"QuoteInsideAField", "ab\"c,d\n", {{"ab\"c", "d"}}},
        CsvCase{"TextAfterAClosingQuote", "\"ab\"c,\"x\"\"y\"z\n", {{"abc", "x\"yz"}}},
        CsvCase{"LongFields",
                "Alder brook trail camera 1,\"D:/camera traps/Alder, \"\"north\"\" post\",x\r\n"
                "\"a quoted field of some length\"\r\n",
                {{"Alder brook trail camera 1", "D:/camera traps/Alder, \"north\" post", "x"},
                 {"a quoted field of some length"}}},
        // Records long enough to be split 16 bytes at a time, among them
        // ones that only a byte-by-byte reading takes: a lone CR, a quoted
        // field after the first 16 bytes, a quote late inside a field.
        CsvCase{"PlainRecordsAmongOthers",
                "deploymentID,timestamp,fileName,x\r\n"
                "dep-1,2021-08-04T07:32:58+02:00,media/dep-1/IMG_0.JPG,\r\n"
                "dep-1,2021-08-04T07:32:59+02:00,media/dep-1/IMG_1.JPG,a\rlone,cr\n"
                "0123456789abcdef,0123456789abcde,\"quoted, after 32 bytes\"\n"
                "no quote until late in the record, then a quote\"inside\n",
                {{"deploymentID", "timestamp", "fileName", "x"},
                 {"dep-1", "2021-08-04T07:32:58+02:00", "media/dep-1/IMG_0.JPG", ""},
                 {"dep-1", "2021-08-04T07:32:59+02:00", "media/dep-1/IMG_1.JPG", "a"},
                 {"lone", "cr"},
                 {"0123456789abcdef", "0123456789abcde", "quoted, after 32 bytes"},
                 {"no quote until late in the record", " then a quote\"inside"}}},
        CsvCase{"Semicolons", "a;\"b;c\";d,e\n", {{"a", "b;c", "d,e"}}, ';'},
        CsvCase{"Tabs", "a\tb c\n", {{"a", "b c"}}, '\t'}),
    [](const ::testing::TestParamInfo<CsvCase>& test) { return std::string(test.param.name); });

// The records' bytes, with TableBytes::kKept: one after another they are
// the table; the fields' bytes, joined by the delimiter, are the record's
// but for its line end (and, in the first, a byte-order mark).
TEST_P(CsvReaderTest, KeepsTheBytesOfEveryRecordAndField) {
  const CsvCase& table = GetParam();
  for (const std::size_t step : {std::size_t{1}, std::size_t{3}, CsvReader::kBlockSize}) {
    for (const auto parsing : {CsvReader::Parsing::kAhead, CsvReader::Parsing::kInline}) {
      MemoryBytes source(table.bytes, step);
      CsvReader reader(source, "t.csv", table.delimiter, parsing, CsvReader::TableBytes::kKept);
      std::string records;
      while (reader.ReadRecord()) {
        const std::string_view bytes = reader.RecordBytes();
        records += bytes;
        std::string fields;
        for (std::size_t i = 0; i < reader.field_count(); ++i) {
          if (i > 0) fields += table.delimiter;
          fields += reader.FieldBytes(i);
        }
        std::string_view line = bytes;
        if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r') &&
               line.size() > fields.size()) {
          line.remove_suffix(1);
        }
        EXPECT_EQ(fields, line) << "reads of " << step << " bytes";
        EXPECT_EQ(reader.FieldBytes(reader.field_count()), "");
      }
      EXPECT_EQ(records, table.bytes == "\xEF\xBB\xBF" ? "" : table.bytes)
          << "reads of " << step << " bytes";
    }
  }
}

TEST(CsvReaderBytesTest, KeepsEachFieldAsTheTableWritesIt) {
  MemoryBytes source("\xEF\xBB\xBF\"id\",b\r\n\"x\"\"y\",\"p\"q,,\"\"\n", 2);
  CsvReader reader(source, "t.csv", ',', CsvReader::Parsing::kInline, CsvReader::TableBytes::kKept);
  ASSERT_TRUE(reader.ReadRecord());
  EXPECT_EQ(reader.RecordBytes(), "\xEF\xBB\xBF\"id\",b\r\n");
  EXPECT_EQ(reader.FieldBytes(0), "\"id\"");
  EXPECT_EQ(reader.FieldBytes(1), "b");
  ASSERT_TRUE(reader.ReadRecord());
  EXPECT_EQ(reader.RecordBytes(), "\"x\"\"y\",\"p\"q,,\"\"\n");
  EXPECT_EQ(reader.Field(0), "x\"y");
  EXPECT_EQ(reader.FieldBytes(0), "\"x\"\"y\"");
  EXPECT_EQ(reader.FieldBytes(1), "\"p\"q");
  EXPECT_EQ(reader.FieldBytes(2), "");
  EXPECT_EQ(reader.FieldBytes(3), "\"\"");
  EXPECT_FALSE(reader.ReadRecord());
}

// A first record longer than a block keeps its byte-order mark, and a
// record carried into the next block its bytes.
TEST(CsvReaderBytesTest, KeepsTheBytesOfRecordsLongerThanABlock) {
  const std::string note(CsvReader::kBlockSize + 5, 'n');
  const std::string table = "\xEF\xBB\xBF" + note + ",a\r\nb,\"" + note + "\"\r\nlast";
  MemoryBytes source(table, 65536);
  CsvReader reader(source, "t.csv", ',', CsvReader::Parsing::kAhead, CsvReader::TableBytes::kKept);
  std::vector<std::string> records;
  while (reader.ReadRecord()) records.emplace_back(reader.RecordBytes());
  EXPECT_EQ(records, (std::vector<std::string>{"\xEF\xBB\xBF" + note + ",a\r\n",
                                               "b,\"" + note + "\"\r\n", "last"}));
}

TEST(CsvReaderRowsTest, CountsRowsAsASpreadsheetShowsThem) {
  const Table table = ReadAll("h\n\"two\nlines\"\n\nlast\n", 3);
  EXPECT_EQ(table.rows, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(CsvReaderRowsTest, TellsABlankRowFromAnEmptyField) {
  MemoryBytes source(",,\n,x\n\n", 1);
  CsvReader reader(source, "t.csv", ',');
  ASSERT_TRUE(reader.ReadRecord());
  EXPECT_TRUE(reader.IsBlank());
  ASSERT_TRUE(reader.ReadRecord());
  EXPECT_FALSE(reader.IsBlank());
  EXPECT_EQ(reader.Field(7), "");  // past the last field: empty, as in a spreadsheet
  ASSERT_TRUE(reader.ReadRecord());
  EXPECT_TRUE(reader.IsBlank());
  EXPECT_FALSE(reader.ReadRecord());
}

TEST(CsvReaderRowsTest, ReadsARecordLongerThanItsBlock) {
  const std::string note(3 * CsvReader::kBlockSize + 11, 'n');
  const std::string quoted_note = "\"" + note + "\n\"\"" + note + "\"";
  const Table table = ReadAll("a,b\n" + quoted_note + ",tail\nend\n", 65536);
  ASSERT_EQ(table.records.size(), 3U);
  EXPECT_EQ(table.records[1], (std::vector<std::string>{note + "\n\"" + note, "tail"}));
  EXPECT_EQ(table.records[2], (std::vector<std::string>{"end"}));
}

// Records over many blocks: each whole and in order, with its row, and a
// quote left open at the end refused only once they are all taken.
TEST(CsvReaderRowsTest, ReadsRecordsOverManyBlocksInOrder) {
  std::string table;
  const int rows = 60000;
  for (int i = 0; i < rows; ++i) {
    table += "row " + std::to_string(i) + ",\"two\r\nlines, " + std::to_string(i) + "\",x\r\n";
  }
  table += "\"open";
  for (const auto parsing : {CsvReader::Parsing::kAhead, CsvReader::Parsing::kInline}) {
    MemoryBytes source(table, 4093);
    CsvReader reader(source, "t.csv", ',', parsing);
    int read = 0;
    try {
      while (reader.ReadRecord()) {
        ASSERT_EQ(reader.field_count(), 3U);
        ASSERT_EQ(reader.Field(0), "row " + std::to_string(read));
        ASSERT_EQ(reader.Field(1), "two\r\nlines, " + std::to_string(read));
        ASSERT_EQ(reader.row_number(), static_cast<std::uint64_t>(read) + 1);
        ++read;
      }
      ADD_FAILURE() << "the open quote was not refused";
    } catch (const FatalError& failure) {
      EXPECT_EQ(read, rows);
      EXPECT_EQ(std::string(failure.what()),
                "t.csv, row " + std::to_string(rows + 1) +
                    ": a quoted field is not closed before the end of the file");
    }
  }
}

// A field a few records ahead is the field that reading on to its record
// gives, its quotes taken off, or empty where the block at hand does not
// hold that record or the record lacks the field.
TEST(CsvReaderRowsTest, GivesAFieldOfARecordAheadAsItsReadingWill) {
  std::string table = "id,note\n";
  const int rows = 3000;
  for (int i = 0; i < rows; ++i) {
    const std::string number = std::to_string(i);
    table += i % 3 == 0 ? "\"media \"\"" + number + "\",x\n" : "media " + number + "\n";
  }
  for (const auto parsing : {CsvReader::Parsing::kAhead, CsvReader::Parsing::kInline}) {
    MemoryBytes source(table, 4093);
    CsvReader reader(source, "t.csv", ',', parsing);
    std::vector<std::string> read;
    std::vector<std::pair<std::size_t, std::string>> ahead;  // of the record read[i + 4]
    while (reader.ReadRecord()) {
      read.emplace_back(reader.Field(0));
      ahead.emplace_back(read.size() + 3, reader.FieldAhead(4, 0));
      ASSERT_EQ(reader.FieldAhead(0, 0), reader.Field(0));
      ASSERT_TRUE(reader.FieldAhead(4, 2).empty());
    }
    std::size_t given = 0;
    for (const auto& [record, field] : ahead) {
      if (field.empty()) continue;  // beyond the block at hand
      ASSERT_LT(record, read.size());
      EXPECT_EQ(field, read[record]) << "record " << record;
      ++given;
    }
    EXPECT_GT(given, read.size() / 2);
  }
}

// A line end at the edge of the first block: the block holds the header
// and a record that ends at its last byte. A CR LF split there is one line
// end, never an end and a blank row, so the rows after it keep their
// numbers.
TEST(CsvReaderRowsTest, CountsRowsRightWhereALineEndMeetsTheEdgeOfABlock) {
  struct EdgeCase {
    const char* name;
    std::string ending;  // the bytes from the last of the first block on
    Records after;       // the records after the long one
  };
  const std::vector<EdgeCase> cases = {
      {"CR LF split", "\r\na\r\nb\r\n", {{"a"}, {"b"}}},
      {"LF at the edge", "\na\nb\n", {{"a"}, {"b"}}},
      {"lone CR at the edge", "\ra\rb\r", {{"a"}, {"b"}}},
      {"CR LF split, then a blank row", "\r\n\r\nb\r\n", {{""}, {"b"}}},
      {"CR at the edge ends the file", "\r", {}},
  };
  const std::string header = "h\r\n";
  for (const EdgeCase& test : cases) {
    SCOPED_TRACE(test.name);
    // The long record's first line end is the block's last byte.
    const std::string record(CsvReader::kBlockSize - header.size() - 1, 'x');
    const std::string bytes = header + record + test.ending;
    ASSERT_EQ(bytes[CsvReader::kBlockSize - 1], test.ending[0]);
    Records expected = {{"h"}, {record}};
    expected.insert(expected.end(), test.after.begin(), test.after.end());
    std::vector<std::uint64_t> rows(expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i + 1;
    for (const auto parsing : {CsvReader::Parsing::kAhead, CsvReader::Parsing::kInline}) {
      for (const std::size_t step : {std::size_t{4093}, CsvReader::kBlockSize}) {
        const Table table = ReadAll(bytes, step, ',', parsing);
        EXPECT_EQ(table.records, expected) << "reads of " << step << " bytes";
        EXPECT_EQ(table.rows, rows) << "reads of " << step << " bytes";
      }
    }
  }
}

TEST(CsvReaderRowsTest, RefusesAQuoteLeftOpenNamingItsRow) {
  try {
    ReadAll("a\nb\n\"open,\nstill open\n", 5);
    FAIL() << "an open quote was read";
  } catch (const FatalError& failure) {
    EXPECT_STREQ(failure.what(),
                 "t.csv, row 3: a quoted field is not closed before the end of the file");
  }
}

}  // namespace
}  // namespace quill
