// The stages of `quill catalogue` on a camtrapR-style record table in
// memory, per row: reading the CSV records, reading a date by the date
// library's parse and by hand, and collecting, sorting and writing the
// pictures. It shows where the time of a catalogue goes, and why the fixed
// date forms are read by hand: the library's parse costs more than reading
// the whole record it stands in. bench/run-benchmarks times the whole
// program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "quill/pictures/picture_collection.h"
#include "quill/pictures/picture_date.h"
#include "quill/system/output_file.h"
#include "quill/tables/csv_reader.h"
#include "random_numbers.h"

namespace quill {
namespace {

constexpr std::size_t kRows = 1000000;
constexpr std::uint32_t kStations = 500;

struct Row {
  std::string station;
  std::string date_time;  // YYYY-MM-DD hh:mm:ss
  std::string file_name;
};

// Rows in random order: 500 stations over three years.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = [] {
    bench::RandomNumbers random(42);
    std::vector<Row> made(kRows);
    char text[96];
    for (Row& row : made) {
      const auto station = static_cast<unsigned>(random.Below(kStations));
      std::snprintf(text, sizeof text, "Station %04u", station);
      row.station = text;
      const auto year = static_cast<unsigned>(2015 + random.Below(3));
      const auto month = static_cast<unsigned>(1 + random.Below(12));
      const auto day = static_cast<unsigned>(1 + random.Below(28));
      const auto second = static_cast<unsigned>(random.Below(86400));
      std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", year, month, day,
                    second / 3600, second / 60 % 60, second % 60);
      row.date_time = text;
      std::snprintf(text, sizeof text, "Station %04u__%04u-%02u-%02u__%02u-%02u-%02u(1).JPG",
                    station, year, month, day, second / 3600, second / 60 % 60, second % 60);
      row.file_name = text;
    }
    return made;
  }();
  return rows;
}

// The rows as a record table such as R's write.csv saves.
const std::string& Table() {
  static const std::string table = [] {
    std::string text =
        "\"Station\",\"Species\",\"DateTimeOriginal\",\"delta.time.secs\",\"Directory\","
        "\"FileName\"\n";
    for (const Row& row : Rows()) {
      text += "\"" + row.station + "\",\"Red fox\",\"" + row.date_time + "\",3600,\"D:/traps/" +
              row.station + "/Red fox\",\"" + row.file_name + "\"\n";
    }
    return text;
  }();
  return table;
}

class MemoryBytes : public ByteSource {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {}
  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    const std::size_t size = std::min(capacity, bytes_.size() - offset_);
    std::memcpy(destination, bytes_.data() + offset_, size);
    offset_ += size;
    return size;
  }

 private:
  std::string_view bytes_;
  std::size_t offset_ = 0;
};

class NullSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { written += bytes.size(); }
  void Finish() override {}
  std::size_t written = 0;
};

// Reading every record and its fields, parsed inline (0) or ahead (1).
void BM_ReadRecords(benchmark::State& state) {
  const auto parsing =
      state.range(0) == 0 ? CsvReader::Parsing::kInline : CsvReader::Parsing::kAhead;
  for (auto _ : state) {
    MemoryBytes bytes(Table());
    CsvReader reader(bytes, "records.csv", ',', parsing);
    std::size_t sizes = 0;
    while (reader.ReadRecord()) sizes += reader.Field(0).size() + reader.Field(5).size();
    benchmark::DoNotOptimize(sizes);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows + 1));
}
BENCHMARK(BM_ReadRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading the dates of the rows in %Y-%m-%d %H:%M:%S: through the date
// library's parse (0), and by hand, as quill does (1).
void BM_ReadDates(benchmark::State& state) {
  const char* const format = "%Y-%m-%d %H:%M:%S";
  DateFormat by_hand(format);
  DateFormat library = DateFormat::LibraryOnly(format);
  DateFormat& dates = state.range(0) == 0 ? library : by_hand;
  Rows();  // made before the timing starts
  for (auto _ : state) {
    std::uint64_t keys = 0;
    for (const Row& row : Rows()) keys += dates.Read(row.date_time).date.key();
    benchmark::DoNotOptimize(keys);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}
BENCHMARK(BM_ReadDates)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Collecting the pictures with their rules, then checking, sorting and
// writing the catalogue (into memory that keeps nothing).
void BM_CollectAndWrite(benchmark::State& state) {
  const PictureFields fields{"column Station", "column FileName", "column DateTimeOriginal",
                             kIsoForm};
  Rows();  // made before the timing starts
  for (auto _ : state) {
    PictureCollection collection;
    std::uint64_t row_number = 1;
    for (const Row& row : Rows()) {
      const SourcePlace place{"records.csv", ++row_number};
      const auto location = collection.AddLocation(row.station, place, fields.location);
      collection.AddPicture(location, row.file_name, row.date_time, ReadIsoDate(row.date_time),
                            place, fields);
    }
    NullSink sink;
    collection.WriteCatalogue(ShortNames{}, sink);
    benchmark::DoNotOptimize(sink.written);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}
BENCHMARK(BM_CollectAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
