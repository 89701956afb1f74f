// The in-memory stages of a run, one by one, to show where the time goes:
// the two catalogue passes (reading and parsing from memory, surveying,
// filing), ordering, gaps, periods and writing the date list. Nothing here
// touches the disk; bench/run-benchmarks times the whole program.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/catalogue_source.h"
#include "base/date_list_sink.h"
#include "base/findday.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/filing.h"
#include "catalogue/survey.h"
#include "datelist/date_list_writer.h"
#include "dates/cut_periods.h"
#include "dates/measure_gaps.h"
#include "dates/order_pictures.h"
#include "random_numbers.h"
#include "support/memory_catalogue_source.h"

namespace quill {
namespace {

constexpr std::int32_t kThreshold = 7;

// The same pictures in every run.
using Random = bench::RandomNumbers;

enum Order : int { kGrouped, kInterleaved, kShuffled };
const char* const kOrderNames[] = {"grouped", "interleaved", "shuffled"};

struct Picture {
  std::uint32_t location;
  std::uint32_t day;  // from 1 January 2016, within one common year
};

// `count` pictures at `locations` locations over one season (2017, no leap
// day), with every fifth week an outage, in the given order.
std::vector<Picture> MakePictures(std::size_t count, std::uint32_t locations, Order order) {
  Random random(42);
  std::vector<Picture> pictures(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t day = static_cast<std::uint32_t>(random.Below(365));
    if ((day / 7) % 5 == 4) day -= 7;
    pictures[i] = Picture{static_cast<std::uint32_t>(i * locations / count), day};
  }
  if (order == kGrouped) {
    std::stable_sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
      return a.location != b.location ? a.location < b.location : a.day < b.day;
    });
  } else if (order == kInterleaved) {
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Picture& a, const Picture& b) { return a.day < b.day; });
  } else {
    for (std::size_t i = count; i > 1; --i) std::swap(pictures[i - 1], pictures[random.Below(i)]);
  }
  return pictures;
}

void DateOfDay(std::uint32_t day, int& month, int& day_of_month) {
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  month = 1;
  int left = static_cast<int>(day);
  while (left >= kLengths[month - 1]) left -= kLengths[month++ - 1];
  day_of_month = left + 1;
}

std::string NameOf(std::uint32_t location) {
  char name[32];
  std::snprintf(name, sizeof name, "Camera %04u", location + 1);
  std::string padded(name);
  padded.resize(kNameWidth, ' ');
  return padded;
}

std::string MakeCatalogue(const std::vector<Picture>& pictures) {
  std::string text;
  text.reserve(pictures.size() * 72);
  char line[128];
  std::uint32_t number = 0;
  for (const Picture& picture : pictures) {
    int month = 0;
    int day = 0;
    DateOfDay(picture.day, month, day);
    number = number % 9999 + 1;
    const int length =
        std::snprintf(line, sizeof line, "%s IMG_%04u.JPG              2017-%02d-%02d 12:00:00\n",
                      NameOf(picture.location).c_str(), number, month, day);
    text.append(line, static_cast<std::size_t>(length));
  }
  return text;
}

std::vector<CatalogueRecord> MakeRecords(const std::vector<Picture>& pictures) {
  std::vector<CatalogueRecord> records(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    std::memcpy(records[i].name.bytes.data(), NameOf(pictures[i].location).data(), kNameWidth);
    records[i].year = 2017;
    DateOfDay(pictures[i].day, records[i].month, records[i].day);
  }
  return records;
}

class NullSink : public DateListSink {
 public:
  void Write(const char* bytes, std::size_t size) override {
    benchmark::DoNotOptimize(bytes);
    written_ += size;
  }
  void Close() override {}
  bool Discard() override { return true; }
  std::size_t written_ = 0;
};

// The survey of the catalogue of `pictures`, as the filing pass starts from.
SurveyState SurveyOf(const std::vector<Picture>& pictures) {
  const std::string catalogue = MakeCatalogue(pictures);
  CatalogueReader reader(std::make_unique<test_support::MemoryCatalogueSource>(catalogue));
  CatalogueRecord record;
  SurveyState survey;
  SurveyCatalogue(reader, record, survey);
  return survey;
}

// The tables of a whole filing pass, before ordering.
CatalogueTables FileAll(SurveyState survey, const std::vector<CatalogueRecord>& records) {
  CatalogueTables tables;
  SizeTables(survey, tables);
  FileRecords(records, 2017, tables);
  return tables;
}

// The same rows, with no location known to be in order. Filing notes which
// locations stand in order, with their gaps, so that ordering and gaps pass
// them by; the stage benchmarks forget that, to time the stages' own work.
PictureTable WithoutOrderKnown(const PictureTable& pictures) {
  PictureTable table;
  for (std::size_t l = 0; l < pictures.locations(); ++l) table.AppendBlock(pictures.RowsOf(l));
  return table;
}

// The rows of a filing pass over a catalogue in the given order.
PictureTable FiledRows(Order order, std::size_t count) {
  const std::vector<Picture> pictures = MakePictures(count, 500, order);
  return WithoutOrderKnown(FileAll(SurveyOf(pictures), MakeRecords(pictures)).pictures);
}

constexpr std::size_t kPictures = 1000000;

void SetPictures(benchmark::State& state, std::size_t count) {
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

// The survey pass: lines taken from the block buffer, name and year read,
// runs counted.
void BM_SurveyPass(benchmark::State& state) {
  const auto order = static_cast<Order>(state.range(0));
  const std::string catalogue = MakeCatalogue(MakePictures(kPictures, 500, order));
  for (auto _ : state) {
    CatalogueReader reader(std::make_unique<test_support::MemoryCatalogueSource>(catalogue));
    CatalogueRecord record;
    SurveyState survey;
    SurveyCatalogue(reader, record, survey);
    benchmark::DoNotOptimize(survey.counts);
  }
  SetPictures(state, kPictures);
  state.SetLabel(kOrderNames[order]);
}
BENCHMARK(BM_SurveyPass)->DenseRange(kGrouped, kShuffled)->Unit(benchmark::kMillisecond);

// The filing pass: lines read in full, every picture filed under its
// location, the rows grouped by location with their day numbers.
void BM_FilingPass(benchmark::State& state) {
  const auto order = static_cast<Order>(state.range(0));
  const std::vector<Picture> pictures = MakePictures(kPictures, 500, order);
  const std::string catalogue = MakeCatalogue(pictures);
  const SurveyState surveyed = SurveyOf(pictures);
  for (auto _ : state) {
    CatalogueReader reader(std::make_unique<test_support::MemoryCatalogueSource>(catalogue));
    CatalogueRecord record;
    SurveyState survey = surveyed;
    CatalogueTables tables;
    SizeTables(survey, tables);
    FilePictures(reader, record, 2017, tables);
    benchmark::DoNotOptimize(tables.pictures.RowsOf(0).data());
  }
  SetPictures(state, kPictures);
  state.SetLabel(kOrderNames[order]);
}
BENCHMARK(BM_FilingPass)->DenseRange(kGrouped, kShuffled)->Unit(benchmark::kMillisecond);

// Filing alone, from records already read: the tables laid out, every
// picture's location looked up and its row written.
void BM_FileRecords(benchmark::State& state) {
  const auto order = static_cast<Order>(state.range(0));
  const std::vector<Picture> pictures = MakePictures(kPictures, 500, order);
  const std::vector<CatalogueRecord> records = MakeRecords(pictures);
  const SurveyState surveyed = SurveyOf(pictures);
  for (auto _ : state) {
    const CatalogueTables tables = FileAll(surveyed, records);
    benchmark::DoNotOptimize(tables.pictures.RowsOf(0).data());
  }
  SetPictures(state, kPictures);
  state.SetLabel(kOrderNames[order]);
}
BENCHMARK(BM_FileRecords)->DenseRange(kGrouped, kShuffled)->Unit(benchmark::kMillisecond);

// Ordering 500 locations of a catalogue in the given order.
void BM_OrderPictures(benchmark::State& state) {
  const auto order = static_cast<Order>(state.range(0));
  const PictureTable filed = FiledRows(order, kPictures);
  PictureTable table = filed;
  for (auto _ : state) {
    state.PauseTiming();
    table = filed;
    state.ResumeTiming();
    OrderPictures(table);
    benchmark::DoNotOptimize(table.RowsOf(0).data());
  }
  SetPictures(state, kPictures);
  state.SetLabel(kOrderNames[order]);
}
BENCHMARK(BM_OrderPictures)->DenseRange(kGrouped, kShuffled)->Unit(benchmark::kMillisecond);

// One location of 1,000,000 pictures in random order over 300 days: about
// 3,300 pictures share each day number. With range 1, a third of the
// pictures of each day carry another date with the same day number (a day
// run past its month's end, such as 1 February written as 32 January), so
// every group of ties takes the exchange sort's order, not just any order.
void BM_OrderOneLargeLocation(benchmark::State& state) {
  const bool differing_dates = state.range(0) != 0;
  Random random(7);
  std::vector<PictureRow> rows(1000000);
  for (PictureRow& row : rows) {
    int month = 0;
    int day = 0;
    DateOfDay(static_cast<std::uint32_t>(random.Below(300)), month, day);
    if (differing_dates && month > 1 && random.Below(3) == 0) {
      // The same day written as a day past the end of the month before.
      static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      --month;
      day += kLengths[month - 1];
    }
    row.year = 2017;
    row.month = static_cast<std::int8_t>(month);
    row.day = static_cast<std::int8_t>(day);
    row.day_number = FINDDAY(2017, 2017, month, day);
  }
  std::vector<PictureRow> work(rows.size());
  OrderingScratch scratch;
  for (auto _ : state) {
    state.PauseTiming();
    work = rows;
    state.ResumeTiming();
    OrderLocationPictures(work, scratch);
    benchmark::DoNotOptimize(work.data());
  }
  SetPictures(state, rows.size());
  state.SetLabel(differing_dates ? "ties of differing dates" : "ties of identical dates");
}
BENCHMARK(BM_OrderOneLargeLocation)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// Gaps of every location, rows in date order.
void BM_MeasureGaps(benchmark::State& state) {
  PictureTable table = FiledRows(kGrouped, kPictures);
  for (auto _ : state) {
    MeasureGaps(table);
    benchmark::DoNotOptimize(table.RowsOf(0).data());
  }
  SetPictures(state, kPictures);
}
BENCHMARK(BM_MeasureGaps)->Unit(benchmark::kMillisecond);

CatalogueTables OrderedTables() {
  const std::vector<Picture> pictures = MakePictures(kPictures, 500, kGrouped);
  CatalogueTables tables = FileAll(SurveyOf(pictures), MakeRecords(pictures));
  OrderPictures(tables.pictures);
  MeasureGaps(tables.pictures);
  return tables;
}

// Periods of every location, one list serving them all.
void BM_CutPeriods(benchmark::State& state) {
  const CatalogueTables tables = OrderedTables();
  PeriodList list;
  for (auto _ : state) {
    std::size_t periods = 0;
    for (std::size_t l = 0; l < tables.locations.size(); ++l) {
      CutPeriods(tables.pictures.RowsOf(l), kThreshold, list);
      periods += list.periods.size();
    }
    benchmark::DoNotOptimize(periods);
  }
  SetPictures(state, kPictures);
}
BENCHMARK(BM_CutPeriods)->Unit(benchmark::kMillisecond);

// The date list of every location: header, count and period lines, into a
// sink that keeps nothing. Threshold 1 cuts a period at nearly every day,
// so that there are many period lines to render.
void BM_WriteDateList(benchmark::State& state) {
  const CatalogueTables tables = OrderedTables();
  std::vector<PeriodList> lists(tables.locations.size());
  std::size_t lines = 0;
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    CutPeriods(tables.pictures.RowsOf(l), 1, lists[l]);
    lines += 2 + lists[l].periods.size();
  }
  for (auto _ : state) {
    auto sink = std::make_unique<NullSink>();
    NullSink* bytes = sink.get();
    DateListWriter writer(std::move(sink));
    for (std::size_t l = 0; l < tables.locations.size(); ++l) {
      writer.WriteLocationHeader(tables.locations[l].name);
      writer.WritePeriodBlock(lists[l]);
    }
    writer.CloseDateList();
    benchmark::DoNotOptimize(bytes->written_);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
  state.SetLabel("items are lines");
}
BENCHMARK(BM_WriteDateList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill

BENCHMARK_MAIN();
