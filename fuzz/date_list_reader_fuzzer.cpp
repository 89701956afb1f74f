// Any bytes as "DateList.txt", read by ReadDateList, the reader of quill
// export and quill chart, against a plain reading of the same bytes written
// from the layout: both take the same list, or both refuse on the same line,
// and the reader throws nothing but FatalError "DateList.txt, line N: ...".
// A list that is taken is written back by the program's own date list writer
// and read again, which must give the same list and, written again, the same
// bytes; then every export format and the chart are made from it (the
// matrix of days and the chart only for a list of no more than a few
// decades, whose size stays small).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_list_sink.h"
#include "base/fatal_error.h"
#include "datelist/date_list_reader.h"
#include "datelist/date_list_writer.h"
#include "fuzz_check.h"
#include "quill/reports/date_list_chart.h"
#include "quill/reports/date_list_days.h"
#include "quill/reports/date_list_export.h"
#include "quill/system/output_file.h"
#include "quill/tables/csv_writer.h"

namespace quill::fuzz {
namespace {

constexpr const char* kFileName = "DateList.txt";
constexpr std::string_view kZeros = " 000000 0000000 0000";
// The matrix of days and the chart are made for lists up to this many days.
constexpr std::int64_t kLongestDrawnSpan = 20000;

// The plain reading: the list, or the line it is refused on.
struct PlainList {
  DateList list;
  std::int64_t refused_on = 0;  // 0: taken
};

std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

// Blanks, perhaps a minus sign, then at least one digit up to the end.
std::optional<std::int32_t> PlainNumber(std::string_view field) {
  std::size_t at = 0;
  while (at < field.size() && field[at] == ' ') ++at;
  const bool negative = at < field.size() && field[at] == '-';
  if (negative) ++at;
  if (at == field.size()) return std::nullopt;
  std::int32_t value = 0;
  for (; at < field.size(); ++at) {
    if (field[at] < '0' || field[at] > '9') return std::nullopt;
    value = value * 10 + (field[at] - '0');
  }
  return negative ? -value : value;
}

bool IsPeriodShape(std::string_view line) {
  return line.size() == 21 && line[4] == ' ' && line[7] == ' ' && line[10] == ' ' &&
         line[15] == ' ' && line[18] == ' ';
}

bool IsLeap(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsDay(std::int32_t year, std::int32_t month, std::int32_t day) {
  constexpr std::int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && IsLeap(year) ? 1 : 0);
}

bool Before(std::int32_t y1, std::int32_t m1, std::int32_t d1, std::int32_t y2, std::int32_t m2,
            std::int32_t d2) {
  return y1 != y2 ? y1 < y2 : m1 != m2 ? m1 < m2 : d1 < d2;
}

std::optional<OperatingPeriod> PlainPeriod(std::string_view line) {
  if (!IsPeriodShape(line)) return std::nullopt;
  const std::optional<std::int32_t> values[] = {
      PlainNumber(line.substr(0, 4)),  PlainNumber(line.substr(5, 2)),
      PlainNumber(line.substr(8, 2)),  PlainNumber(line.substr(11, 4)),
      PlainNumber(line.substr(16, 2)), PlainNumber(line.substr(19, 2))};
  for (const auto& value : values) {
    if (!value) return std::nullopt;
  }
  const OperatingPeriod period{*values[0], *values[1], *values[2],
                               *values[3], *values[4], *values[5]};
  if (!IsDay(period.start_year, period.start_month, period.start_day) ||
      !IsDay(period.stop_year, period.stop_month, period.stop_day) ||
      Before(period.stop_year, period.stop_month, period.stop_day, period.start_year,
             period.start_month, period.start_day)) {
    return std::nullopt;
  }
  return period;
}

PlainList ReadPlainly(std::string_view bytes) {
  const std::vector<std::string_view> lines = SplitLines(bytes);
  PlainList plain;
  const auto refuse = [&](std::size_t line) {
    plain.refused_on = static_cast<std::int64_t>(line) + 1;
    return plain;
  };
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t header = at++;
    if (lines[header].size() != 45 || lines[header].substr(25) != kZeros) return refuse(header);
    if (at == lines.size()) return refuse(header);  // no count after the header
    const std::size_t count_line = at++;
    const std::optional<std::int32_t> count =
        lines[count_line].size() == 3 ? PlainNumber(lines[count_line]) : std::nullopt;
    if (!count || *count < 0) return refuse(count_line);
    DateListLocation location;
    std::memcpy(location.name.bytes.data(), lines[header].data(), 25);
    location.header_line = static_cast<std::int64_t>(header) + 1;
    location.first_period = plain.list.periods.size();
    location.period_count = static_cast<std::size_t>(*count);
    for (std::int32_t i = 0; i < *count; ++i) {
      if (at == lines.size()) return refuse(count_line);  // the file ends too soon
      const std::optional<OperatingPeriod> period = PlainPeriod(lines[at]);
      if (!period) return refuse(at);
      if (i > 0) {
        const OperatingPeriod& above = plain.list.periods.back();
        if (Before(period->start_year, period->start_month, period->start_day, above.stop_year,
                   above.stop_month, above.stop_day)) {
          return refuse(at);
        }
      }
      plain.list.periods.push_back(*period);
      ++at;
    }
    plain.list.locations.push_back(location);
  }
  return plain;
}

bool SameList(const DateList& a, const DateList& b, bool same_lines) {
  if (a.locations.size() != b.locations.size() || a.periods.size() != b.periods.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.locations.size(); ++i) {
    const DateListLocation& x = a.locations[i];
    const DateListLocation& y = b.locations[i];
    if (!(x.name == y.name) || x.first_period != y.first_period ||
        x.period_count != y.period_count || (same_lines && x.header_line != y.header_line)) {
      return false;
    }
  }
  return std::equal(a.periods.begin(), a.periods.end(), b.periods.begin(),
                    [](const OperatingPeriod& x, const OperatingPeriod& y) {
                      return std::memcmp(&x, &y, sizeof x) == 0;
                    });
}

// The date list's bytes in memory.
class MemoryDateListSink : public DateListSink {
 public:
  explicit MemoryDateListSink(std::string& bytes) : bytes_(bytes) {}
  void Write(const char* bytes, std::size_t size) override { bytes_.append(bytes, size); }
  void Close() override {}
  bool Discard() override { return true; }

 private:
  std::string& bytes_;
};

std::string WrittenBack(const DateList& list) {
  std::string bytes;
  DateListWriter writer(std::make_unique<MemoryDateListSink>(bytes));
  PeriodList periods;
  for (const DateListLocation& location : list.locations) {
    writer.WriteLocationHeader(location.name);
    const auto of = list.PeriodsOf(location);
    periods.periods.assign(of.begin(), of.end());
    writer.WritePeriodBlock(periods);
  }
  writer.CloseDateList();
  return bytes;
}

class DiscardingSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { written_ += bytes.size(); }
  void Finish() override {}

 private:
  std::size_t written_ = 0;
};

void MakeReports(const DateList& list) {
  DayRange span{};
  const bool small = !SpanOfDateList(list, span) || span.Days() <= kLongestDrawnSpan;
  for (const ExportFormat format : {ExportFormat::kCttable, ExportFormat::kGaps,
                                    ExportFormat::kCamop, ExportFormat::kPeriods}) {
    if (format == ExportFormat::kCamop && !small) continue;
    DiscardingSink sink;
    CsvWriter csv(sink);
    WriteExport(format, list, kFileName, csv, [](const std::string& warning) {
      FUZZ_CHECK(warning.find(kFileName) != std::string::npos);  // each names the file
    });
  }
  if (small) {
    const std::string svg = DrawDateListChart(list, kFileName, nullptr);
    FUZZ_CHECK(svg.rfind("<?xml ", 0) == 0);
    FUZZ_CHECK(svg.ends_with("</svg>\n"));
  }
}

void CheckReading(std::string_view bytes) {
  const PlainList plain = ReadPlainly(bytes);
  DateList list;
  try {
    list = ReadDateList(bytes, kFileName);
  } catch (const FatalError& failure) {
    const std::string prefix =
        std::string(kFileName) + ", line " + std::to_string(plain.refused_on) + ": ";
    FUZZ_CHECK(plain.refused_on > 0);
    FUZZ_CHECK(std::string_view(failure.what()).starts_with(prefix));
    return;
  }
  FUZZ_CHECK(plain.refused_on == 0);
  FUZZ_CHECK(SameList(list, plain.list, true));
  const std::string written = WrittenBack(list);
  const DateList again = ReadDateList(written, kFileName);
  FUZZ_CHECK(SameList(list, again, false));
  FUZZ_CHECK(WrittenBack(again) == written);
  MakeReports(list);
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quill::fuzz::RunWithoutEscapes([bytes] { quill::fuzz::CheckReading(bytes); });
  return 0;
}
