// The whole run in memory. The input holds the catalogue, then optionally
// "\n@@\n" and the bytes of standard input, then optionally "\n@@\n" and a
// catalogue that replaces the first one while the program waits for the
// threshold. Without answers the user types 7 and then Enter.
//
// The stages are first run one by one, each checked as it finishes: the
// survey counts, the filed tables, the order of every location (against a
// literal exchange sort for small ones), the gaps, and the periods (never
// overlapping, never spanning a gap above the threshold, one for every
// stretch between cuts). Then MAIN runs over the same input, with an
// earlier "DateList.txt" in the folder and, for some inputs, a disk that
// fills up, and its result must agree: exit status 0 or 127 only, standard
// output stopping where the run stopped, the catalogue unchanged, and the
// date list either complete and well formed, untouched, or removed.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/filing.h"
#include "catalogue/survey.h"
#include "dates/cut_periods.h"
#include "dates/measure_gaps.h"
#include "dates/order_pictures.h"
#include "fuzz_check.h"
#include "run/console_dialogue.h"
#include "run/main_run.h"
#include "support/memory_console.h"
#include "support/memory_folder.h"
#include "support/program_text.h"
#include "support/reference_catalogue.h"

namespace quill::fuzz {
namespace {

using test_support::ReadReferenceRecord;
using test_support::ReferenceRecord;
using test_support::SplitCatalogueLines;

constexpr std::string_view kMark = "\n@@\n";
constexpr const char* kCatalogue = "AllPictures.txt";
constexpr const char* kDateList = "DateList.txt";
constexpr std::string_view kEarlierDateList = "an earlier date list\r\n";
// Locations up to this many pictures are also ordered by the exchange sort.
constexpr std::size_t kLiteralSortLimit = 300;

struct RunInput {
  std::string catalogue;
  std::string answers = "7\n\n";
  std::optional<std::string> replacement;
};

RunInput SplitInput(std::string_view bytes) {
  RunInput input;
  const std::size_t first = bytes.find(kMark);
  input.catalogue = bytes.substr(0, first);
  if (first == std::string_view::npos) return input;
  bytes.remove_prefix(first + kMark.size());
  const std::size_t second = bytes.find(kMark);
  input.answers = bytes.substr(0, second);
  if (second != std::string_view::npos) input.replacement = bytes.substr(second + kMark.size());
  return input;
}

// Replaces the catalogue in `folder` at the console's first read, as a user
// editing the file while the question is shown.
void ArrangeReplacement(test_support::MemoryConsole& console, test_support::MemoryFolder& folder,
                        const RunInput& input) {
  if (!input.replacement) return;
  console.before_read = [&folder, &input, done = false](const std::string&) mutable {
    if (done) return;
    done = true;
    folder.files[kCatalogue] = *input.replacement;
  };
}

// Where the stages stopped, and what they made.
struct StageRun {
  enum Stop { kSurvey, kAnswer, kFiling, kNone } stop = kNone;
  SurveyCounts counts;
  std::string dialogue;  // console output of the question, from its first line
  std::vector<NameField> names;
  std::vector<std::vector<OperatingPeriod>> periods;
};

std::string NameText(const NameField& name) { return {name.bytes.data(), name.bytes.size()}; }

void CheckSurvey(const std::string& catalogue, const SurveyCounts& counts) {
  SurveyCounts expected;
  std::string previous(kNameWidth, ' ');
  std::int32_t run = 1;
  for (const std::string_view line : SplitCatalogueLines(catalogue)) {
    const ReferenceRecord record = ReadReferenceRecord(line);
    ++expected.pictures;
    expected.base_year = std::min(expected.base_year, record.year);
    if (record.name == previous) {
      ++run;
    } else {
      ++expected.location_runs;
      previous = record.name;
      expected.longest_run = std::max(expected.longest_run, run);
      run = 1;
    }
  }
  expected.longest_run = std::max(expected.longest_run, run);
  FUZZ_CHECK(counts.location_runs == expected.location_runs);
  FUZZ_CHECK(counts.pictures == expected.pictures);
  FUZZ_CHECK(counts.longest_run == expected.longest_run);
  FUZZ_CHECK(counts.base_year == expected.base_year);
}

// The day number counted the long way: whole years one by one (every year
// divisible by 4 a leap year), then each month before the date's, a month
// past 12 taking its length from the year it falls in, then the day.
class DayCounter {
 public:
  // Four-column years, and up to eight more for a two-column month.
  static constexpr std::int32_t kFirstYear = -1000;
  static constexpr std::int32_t kLastYear = 10010;

  DayCounter() {
    days_before_.push_back(0);
    for (std::int32_t year = kFirstYear; year <= kLastYear; ++year) {
      days_before_.push_back(days_before_.back() + (IsLeap(year) ? 366 : 365));
    }
  }

  std::int32_t DayNumber(std::int32_t base_year, std::int32_t year, std::int32_t month,
                         std::int32_t day) const {
    std::int64_t count = 0;
    if (year > base_year) count += DaysBefore(year) - DaysBefore(base_year);
    for (std::int32_t k = 1; k < month; ++k) {
      const std::int32_t in_year = year + (k - 1) / 12;
      count += MonthLength((k - 1) % 12 + 1, in_year);
    }
    return static_cast<std::int32_t>(count + day);
  }

 private:
  static bool IsLeap(std::int32_t year) { return year % 4 == 0; }
  static std::int32_t MonthLength(std::int32_t month, std::int32_t year) {
    constexpr std::int32_t kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const std::int32_t length = kLengths[month - 1];
    return month == 2 && IsLeap(year) ? length + 1 : length;
  }
  std::int64_t DaysBefore(std::int32_t year) const {
    FUZZ_CHECK(year >= kFirstYear && year <= kLastYear);
    return days_before_[static_cast<std::size_t>(year - kFirstYear)];
  }

  std::vector<std::int64_t> days_before_;
};

// Every record filed under its location in order of first occurrence, rows
// in catalogue order with their day numbers, a record below the base year as
// a row of zeros.
void CheckFiling(const std::string& catalogue, std::int32_t base_year,
                 const CatalogueTables& tables) {
  std::vector<std::string> names;
  std::vector<std::vector<PictureRow>> rows;
  for (const std::string_view line : SplitCatalogueLines(catalogue)) {
    const ReferenceRecord record = ReadReferenceRecord(line);
    const auto found = std::find(names.begin(), names.end(), record.name);
    const auto location = static_cast<std::size_t>(found - names.begin());
    if (found == names.end()) {
      names.push_back(record.name);
      rows.emplace_back();
    }
    PictureRow row;
    if (record.year >= base_year) {
      row.year = static_cast<std::int16_t>(record.year);
      row.month = static_cast<std::int8_t>(record.month);
      row.day = static_cast<std::int8_t>(record.day);
      static const DayCounter counter;
      row.day_number = counter.DayNumber(base_year, record.year, record.month, record.day);
    }
    rows[location].push_back(row);
  }
  FUZZ_CHECK(tables.locations.size() == names.size());
  FUZZ_CHECK(tables.pictures.locations() == names.size());
  for (std::size_t l = 0; l < names.size(); ++l) {
    FUZZ_CHECK(NameText(tables.locations[l].name) == names[l]);
    FUZZ_CHECK(tables.locations[l].picture_count == static_cast<std::int32_t>(rows[l].size()));
    const auto filed = tables.pictures.RowsOf(l);
    FUZZ_CHECK(filed.size() == rows[l].size());
    for (std::size_t r = 0; r < filed.size(); ++r) {
      FUZZ_CHECK(filed[r].SameDate(rows[l][r]));
      FUZZ_CHECK(filed[r].day_number == rows[l][r].day_number);
    }
  }
}

// The ordering that the program must reproduce, ties included.
void ExchangeSort(std::vector<PictureRow>& rows) {
  for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
    for (std::size_t k = j + 1; k < rows.size(); ++k) {
      if (rows[k].day_number < rows[j].day_number) std::swap(rows[j], rows[k]);
    }
  }
}

bool RowLess(const PictureRow& a, const PictureRow& b) {
  if (a.day_number != b.day_number) return a.day_number < b.day_number;
  if (a.year != b.year) return a.year < b.year;
  if (a.month != b.month) return a.month < b.month;
  return a.day < b.day;
}

void CheckOrder(std::vector<PictureRow> filed, std::span<const PictureRow> ordered) {
  FUZZ_CHECK(filed.size() == ordered.size());
  for (std::size_t i = 1; i < ordered.size(); ++i) {
    FUZZ_CHECK(ordered[i - 1].day_number <= ordered[i].day_number);
  }
  if (filed.size() <= kLiteralSortLimit) {
    ExchangeSort(filed);
    for (std::size_t i = 0; i < filed.size(); ++i) {
      FUZZ_CHECK(ordered[i].SameDate(filed[i]));
      FUZZ_CHECK(ordered[i].day_number == filed[i].day_number);
    }
    return;
  }
  // The same rows, in some order.
  std::vector<PictureRow> sorted(ordered.begin(), ordered.end());
  std::sort(filed.begin(), filed.end(), RowLess);
  std::sort(sorted.begin(), sorted.end(), RowLess);
  for (std::size_t i = 0; i < filed.size(); ++i) {
    FUZZ_CHECK(sorted[i].SameDate(filed[i]) && sorted[i].day_number == filed[i].day_number);
  }
}

void CheckGaps(std::span<const PictureRow> rows) {
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const bool measured = j > 0 && rows[j].day_number > 0 && rows[j - 1].day_number > 0;
    FUZZ_CHECK(rows[j].gap == (measured ? rows[j].day_number - rows[j - 1].day_number : 0));
    FUZZ_CHECK(rows[j].gap >= 0);
  }
}

bool StartsAt(const OperatingPeriod& period, const PictureRow& row) {
  return period.start_year == row.year && period.start_month == row.month &&
         period.start_day == row.day;
}
bool StopsAt(const OperatingPeriod& period, const PictureRow& row) {
  return period.stop_year == row.year && period.stop_month == row.month &&
         period.stop_day == row.day;
}

// One period for every stretch of rows between cuts, from the first row
// whose year is above 0: a period runs from its start row up to the row
// before the next gap above the threshold, or to the last row. So periods
// cover disjoint stretches of rows, a later one beginning more than the
// threshold's days after the one before ends, and none holds a gap above
// the threshold.
void CheckPeriods(std::span<const PictureRow> rows, std::int32_t threshold,
                  const std::vector<OperatingPeriod>& periods) {
  std::size_t start = 0;
  while (start < rows.size() && rows[start].year <= 0) ++start;
  if (start == rows.size()) {
    FUZZ_CHECK(periods.empty());
    return;
  }
  std::size_t next = 0;
  for (std::size_t j = start + 1; j <= rows.size(); ++j) {
    if (j < rows.size() && rows[j].gap <= threshold) continue;
    FUZZ_CHECK(next < periods.size());
    FUZZ_CHECK(StartsAt(periods[next], rows[start]));
    FUZZ_CHECK(StopsAt(periods[next], rows[j - 1]));
    if (j < rows.size()) {
      FUZZ_CHECK(std::int64_t{rows[j].day_number} - rows[j - 1].day_number > threshold);
    }
    ++next;
    start = j;
  }
  FUZZ_CHECK(next == periods.size());
}

StageRun RunStagesOneByOne(const RunInput& input) {
  StageRun run;
  test_support::MemoryFolder folder;
  folder.files[kCatalogue] = input.catalogue;
  test_support::MemoryConsole console(input.answers);
  ArrangeReplacement(console, folder, input);
  std::unique_ptr<CatalogueReader> catalogue = OpenCatalogue(folder);
  FUZZ_CHECK(catalogue != nullptr);
  SurveyState survey;
  CatalogueRecord record;
  try {
    SurveyCatalogue(*catalogue, record, survey);
  } catch (const FatalError&) {
    run.stop = StageRun::kSurvey;
    return run;
  }
  run.counts = survey.counts;
  CheckSurvey(input.catalogue, run.counts);
  catalogue->RewindCatalogue();
  CatalogueTables tables;
  SizeTables(survey, tables);
  std::int32_t threshold = 0;
  try {
    threshold = AskGapThreshold(console);
  } catch (const FatalError&) {
    run.stop = StageRun::kAnswer;
    run.dialogue = console.output;
    return run;
  }
  run.dialogue = console.output;
  FUZZ_CHECK(threshold >= 2 && threshold <= 30);
  try {
    FilePictures(*catalogue, record, run.counts.base_year, tables);
  } catch (const FatalError&) {
    run.stop = StageRun::kFiling;
    return run;
  }
  catalogue->CloseCatalogue();
  CheckFiling(input.replacement.value_or(input.catalogue), run.counts.base_year, tables);

  std::vector<std::vector<PictureRow>> filed;
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    const auto rows = tables.pictures.RowsOf(l);
    filed.emplace_back(rows.begin(), rows.end());
  }
  OrderPictures(tables.pictures);
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    CheckOrder(std::move(filed[l]), tables.pictures.RowsOf(l));
  }
  MeasureGaps(tables.pictures);
  PeriodList list;
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    const auto rows = tables.pictures.RowsOf(l);
    CheckGaps(rows);
    CutPeriods(rows, threshold, list);
    CheckPeriods(rows, threshold, list.periods);
    run.names.push_back(tables.locations[l].name);
    run.periods.push_back(list.periods);
  }
  return run;
}

std::string ExpectedDateList(const StageRun& run) {
  using test_support::Period;
  std::string list;
  for (std::size_t l = 0; l < run.names.size(); ++l) {
    list += test_support::Header(NameText(run.names[l]));
    list += test_support::PeriodCount(static_cast<std::int64_t>(run.periods[l].size()));
    for (const OperatingPeriod& p : run.periods[l]) {
      list +=
          Period(p.start_year, p.start_month, p.start_day, p.stop_year, p.stop_month, p.stop_day);
    }
  }
  return list;
}

bool IsIntegerField(std::string_view field) {
  if (field.find_first_not_of('*') == std::string_view::npos) return true;
  const std::size_t digits = field.find_first_not_of(" -");
  if (digits == std::string_view::npos ||
      field.find_first_not_of("0123456789", digits) != std::string_view::npos) {
    return false;
  }
  const std::size_t sign = field.find('-');
  return sign == std::string_view::npos || (sign + 1 == digits && field[0] != '-') ||
         (sign == 0 && digits == 1);
}

// Where the fields and blanks of a period line stand.
constexpr std::size_t kPeriodBlanks[] = {4, 7, 10, 15, 18};
constexpr std::pair<std::size_t, std::size_t> kPeriodFields[] = {{0, 4},  {5, 2},  {8, 2},
                                                                 {11, 4}, {16, 2}, {19, 2}};

// The date list read back by its layout alone: blocks of a 45-column header
// ending in 0000, a 3-column count and that many 21-column period lines,
// every line ending in CR LF, 52 + 23k bytes for k periods.
void CheckDateListLayout(std::string_view list, const StageRun& run) {
  std::size_t at = 0;
  auto take_line = [&](std::size_t length) {
    FUZZ_CHECK(at + length + 2 <= list.size());
    const std::string_view line = list.substr(at, length);
    FUZZ_CHECK(list.substr(at + length, 2) == "\r\n");
    at += length + 2;
    return line;
  };
  for (std::size_t l = 0; l < run.names.size(); ++l) {
    const std::size_t block_begin = at;
    const std::string_view header = take_line(45);
    FUZZ_CHECK(header.substr(25) == " 000000 0000000 0000");
    const std::string_view count = take_line(3);
    FUZZ_CHECK(IsIntegerField(count));
    const std::size_t k = run.periods[l].size();
    if (count != "***") FUZZ_CHECK(std::stoul(std::string(count)) == k);
    for (std::size_t p = 0; p < k; ++p) {
      const std::string_view line = take_line(21);
      for (const std::size_t blank : kPeriodBlanks) FUZZ_CHECK(line[blank] == ' ');
      for (const auto& [begin, width] : kPeriodFields) {
        FUZZ_CHECK(IsIntegerField(line.substr(begin, width)));
      }
    }
    FUZZ_CHECK(at - block_begin == 52 + 23 * k);
  }
  FUZZ_CHECK(at == list.size());
}

std::string* diagnostic_sink = nullptr;
void CollectDiagnostic(const char* message) { *diagnostic_sink += message; }

void CheckInput(std::string_view bytes) {
  const RunInput input = SplitInput(bytes);
  const StageRun run = RunStagesOneByOne(input);
  const std::uint64_t hash = HashBytes(bytes);
  const std::string expected_list = run.stop == StageRun::kNone ? ExpectedDateList(run) : "";
  if (run.stop == StageRun::kNone) CheckDateListLayout(expected_list, run);

  test_support::MemoryFolder folder;
  folder.files[kCatalogue] = input.catalogue;
  folder.files[kDateList] = kEarlierDateList;
  // One input in eight runs on a disk that fills up somewhere.
  if (hash % 8 == 0) folder.write_capacity = (hash >> 8) % (expected_list.size() + 100);
  const bool disk_fills = folder.write_capacity && *folder.write_capacity < expected_list.size();
  test_support::MemoryConsole console(input.answers);
  ArrangeReplacement(console, folder, input);
  std::string diagnostic;
  diagnostic_sink = &diagnostic;
  const int status = MAIN(console, folder, CollectDiagnostic);
  diagnostic_sink = nullptr;

  FUZZ_CHECK(status == kExitSuccess || status == kExitFatal);
  FUZZ_CHECK((status == kExitFatal) == !diagnostic.empty());
  // The program never writes the catalogue; the user replaced it if the run
  // got as far as the question.
  const std::string& catalogue =
      run.stop == StageRun::kSurvey ? input.catalogue : input.replacement.value_or(input.catalogue);
  FUZZ_CHECK(folder.files[kCatalogue] == catalogue);

  std::string output = test_support::kBanner;
  if (run.stop != StageRun::kSurvey) {
    output +=
        test_support::Counts(run.counts.location_runs, run.counts.pictures, run.counts.longest_run);
    output += run.dialogue;
  }
  const bool listed = run.stop == StageRun::kNone && !disk_fills;
  if (listed) output += test_support::kSuccess;
  FUZZ_CHECK(console.output == output);

  if (run.stop != StageRun::kNone) {
    // Every end before the date list is created leaves the earlier one.
    FUZZ_CHECK(status == kExitFatal);
    FUZZ_CHECK(folder.files[kDateList] == kEarlierDateList);
  } else if (disk_fills) {
    // A list cut short is never left behind.
    FUZZ_CHECK(status == kExitFatal);
    FUZZ_CHECK(folder.files.count(kDateList) == 0);
  } else {
    // Complete and closed; only the wait for Enter may still fail.
    FUZZ_CHECK(folder.files[kDateList] == expected_list);
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    quill::fuzz::CheckInput(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception escaped: %s\n", escaped.what());
    std::abort();
  }
  return 0;
}
