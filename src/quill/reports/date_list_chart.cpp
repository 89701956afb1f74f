#include "quill/reports/date_list_chart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quill/reports/date_list_days.h"
#include "quill/tables/utf8_text.h"
#include "quill/tables/xml_text.h"

namespace quill {
namespace {

// The layout, in pixels.
constexpr std::int64_t kPlotWidthAimed = 1000;  // a short survey is spread to about this
constexpr std::int64_t kMostPixelsPerDay = 40;
constexpr std::int64_t kLabelCharacterWidth = 7;  // of the 12 px labels, a generous mean
constexpr std::int64_t kGapLabelCharacterWidth = 6;
constexpr std::int64_t kTitleY = 16;
constexpr std::int64_t kLegendMiddle = 33;
constexpr std::int64_t kLegendCharacterWidth = 6;  // of the 11 px legend
constexpr std::int64_t kAxisTop = 46;
constexpr std::int64_t kAxisHeight = 40;      // years, months and their lines
constexpr std::int64_t kDayTicksHeight = 14;  // the days, where the chart has them
// A span of at most this many days (about three months) has a tick for each
// day, and their numbers where they fit.
constexpr std::int64_t kMostDaysWithTicks = 92;
constexpr std::int64_t kDayLabelWidth = 16;
constexpr std::int64_t kBarHeight = 14;
constexpr std::int64_t kStripGap = 2;
constexpr std::int64_t kStripHeight = 8;
constexpr std::int64_t kRowSpacing = 8;
constexpr std::int64_t kMargin = 10;

constexpr std::string_view kStyle =
    "text{font-family:sans-serif}"
    ".t{font-size:13px;font-weight:bold}"
    ".l{font-size:11px;fill:#333;dominant-baseline:central}"
    ".dl{font-size:9px;fill:#777;text-anchor:middle}"
    ".n{font-size:12px;text-anchor:end;dominant-baseline:central}"
    ".yl{font-size:11px;font-weight:bold}"
    ".ml{font-size:10px;fill:#555;text-anchor:middle}"
    ".g{font-size:10px;fill:#667;text-anchor:middle;dominant-baseline:central}"
    ".e{font-size:10px;fill:#667;font-style:italic;dominant-baseline:central}"
    ".b{fill:#fff}.r{fill:#f2f4f7}"
    ".m{stroke:#dfe3e8;stroke-width:1;fill:none}.y{stroke:#98a2ad;stroke-width:1;fill:none}"
    ".d{stroke:#b4bcc5;stroke-width:1;fill:none}"
    ".p{fill:#2b6cb0}.s{fill:#dd8a1e}";

constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendPart(std::string& out, std::string_view text) { out += text; }
void AppendPart(std::string& out, char c) { out += c; }
template <std::integral Number>
void AppendPart(std::string& out, Number value) {
  std::array<char, 24> digits{};
  const std::to_chars_result end =
      std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out.append(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
}

// Appends every part: text, or a whole number in decimal.
template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
  (AppendPart(out, parts), ...);
}

class ChartWriter {
 public:
  ChartWriter(const DateList& list, const PictureDays* pictures)
      : list_(list), pictures_(pictures) {
    has_days_ = SpanOfDateList(list, whole_);
    const std::int64_t days = has_days_ ? whole_.Days() : 1;
    day_ticks_ = has_days_ && days <= kMostDaysWithTicks;
    rows_top_ = kAxisTop + kAxisHeight + (day_ticks_ ? kDayTicksHeight : 0);
    scale_ = std::clamp<std::int64_t>(kPlotWidthAimed / days, 1, kMostPixelsPerDay);
    std::int64_t widest = 0;
    for (const DateListLocation& location : list.locations) {
      widest =
          std::max(widest, static_cast<std::int64_t>(CountCharacters(UnpaddedName(location.name))));
    }
    left_ = kMargin + std::max<std::int64_t>(widest * kLabelCharacterWidth, 40) + 10;
    plot_width_ = has_days_ ? days * scale_ : 200;
    row_height_ = kBarHeight + kRowSpacing + (pictures != nullptr ? kStripGap + kStripHeight : 0);
    width_ = std::max(left_ + plot_width_, LegendEnd()) + kMargin;
    height_ = rows_top_ + static_cast<std::int64_t>(list.locations.size()) * row_height_ + kMargin;
  }

  std::string Draw(const std::string& title) {
    Put(R"(<?xml version="1.0" encoding="UTF-8"?>)", "\n");
    Put("<svg xmlns='http://www.w3.org/2000/svg' width='", width_, "' height='", height_,
        "' viewBox='0 0 ", width_, ' ', height_, "'>\n<style>", kStyle, "</style>\n");
    Put("<rect class='b' width='", width_, "' height='", height_, "'/>\n");
    DrawRowBands();
    DrawTitle(title);
    DrawLegend();
    if (has_days_) DrawAxis();
    if (day_ticks_) DrawDays();
    for (std::size_t i = 0; i < list_.locations.size(); ++i) DrawLocation(i);
    Put("</svg>\n");
    return std::move(svg_);
  }

 private:
  template <typename... Parts>
  void Put(const Parts&... parts) {
    Append(svg_, parts...);
  }
  void Text(std::string_view text) { AppendXmlText(text, svg_); }

  std::int64_t X(date::sys_days day) const { return left_ + (day - whole_.first).count() * scale_; }
  std::int64_t RowTop(std::size_t row) const {
    return rows_top_ + static_cast<std::int64_t>(row) * row_height_;
  }

  // "survey-2019: 2017-03-01 to 2017-05-15, 76 days"
  void DrawTitle(const std::string& title) {
    Put("<text class='t' x='", kMargin, "' y='", kTitleY, "'>");
    if (has_days_) {
      Tooltip(title, whole_, "");
    } else {
      Text(title);
      Put(": no period");
    }
    Put("</text>\n");
  }

  // What the marks mean, each a sample and its words, in one line: the
  // bar, the strip (where there are pictures) and the label of a gap.
  struct LegendEntry {
    std::string_view sample;  // "bar", "strip" or "gap"
    std::string_view words;
  };
  std::vector<LegendEntry> LegendEntries() const {
    std::vector<LegendEntry> entries = {{"bar", "operating period"}};
    if (pictures_ != nullptr) entries.push_back({"strip", "pictures per day"});
    entries.push_back({"gap", "days of a gap"});
    return entries;
  }
  static constexpr std::int64_t kSampleWidth = 18;
  static std::int64_t LegendEntryWidth(const LegendEntry& entry) {
    return kSampleWidth + 6 +
           static_cast<std::int64_t>(entry.words.size()) * kLegendCharacterWidth + 16;
  }
  std::int64_t LegendEnd() const {
    std::int64_t x = kMargin;
    for (const LegendEntry& entry : LegendEntries()) x += LegendEntryWidth(entry);
    return x;
  }

  void DrawLegend() {
    std::int64_t x = kMargin;
    for (const LegendEntry& entry : LegendEntries()) {
      if (entry.sample == "bar") {
        Put("<rect class='p' x='", x, "' y='", kLegendMiddle - kBarHeight / 3, "' width='",
            kSampleWidth, "' height='", 2 * (kBarHeight / 3), "'/>\n");
      } else if (entry.sample == "strip") {
        Put("<rect class='s' x='", x, "' y='", kLegendMiddle - kStripHeight / 4, "' width='",
            kSampleWidth, "' height='", kStripHeight / 2, "'/>\n");
      } else {
        Put("<text class='g' x='", x + kSampleWidth / 2, "' y='", kLegendMiddle, "'>12 d</text>\n");
      }
      Put("<text class='l' x='", x + kSampleWidth + 6, "' y='", kLegendMiddle, "'>", entry.words,
          "</text>\n");
      x += LegendEntryWidth(entry);
    }
  }

  // A tick at the start of every day, and the day of the month under the
  // days where its number fits: every day, or every 2nd, 5th or 10th from
  // the 1st of each month, none so near the month's end that the next
  // month's 1st would run into it.
  void DrawDays() {
    std::int64_t step = 1;
    for (const std::int64_t wider : {2, 5, 10}) {
      if (step * scale_ >= kDayLabelWidth) break;
      step = wider;
    }
    const std::int64_t ticks_top = kAxisTop + kAxisHeight - 8;
    std::string ticks;
    for (date::sys_days day = whole_.first; day <= whole_.last; day += date::days(1)) {
      Append(ticks, 'M', X(day), ' ', ticks_top, "v4");
      const date::year_month_day date(day);
      const auto number = static_cast<std::int64_t>(static_cast<unsigned>(date.day()));
      const auto length = static_cast<std::int64_t>(
          static_cast<unsigned>((date.year() / date.month() / date::last).day()));
      if ((number - 1) % step == 0 && (number == 1 || number + step <= length + 1)) {
        Put("<text class='dl' x='", X(day) + scale_ / 2, "' y='",
            kAxisTop + kAxisHeight + kDayTicksHeight - 4, "'>", number, "</text>\n");
      }
    }
    Append(ticks, 'M', X(whole_.last + date::days(1)), ' ', ticks_top, "v4");
    Put("<path class='d' d='", ticks, "'/>\n");
  }

  // Every other row on a light band, all in one path.
  void DrawRowBands() {
    if (list_.locations.size() < 2) return;
    Put("<path class='r' d='");
    for (std::size_t row = 1; row < list_.locations.size(); row += 2) {
      Put('M', 0, ' ', RowTop(row) - kRowSpacing / 2, 'h', width_, 'v', row_height_, "h-", width_,
          'z');
    }
    Put("'/>\n");
  }

  // Year and month labels above the rows, and a line at the start of each
  // month (darker at each year) through all of them.
  void DrawAxis() {
    const std::int64_t lines_top = kAxisTop + 18;
    const std::int64_t bottom = height_ - kMargin;
    std::string month_lines;
    std::string year_lines;
    const date::year_month_day first_day(whole_.first);
    const date::year_month first_month = first_day.year() / first_day.month();
    const date::sys_days end = whole_.last + date::days(1);
    std::int64_t last_year_label_end = 0;
    for (date::year_month month = first_month;; month += date::months(1)) {
      const date::sys_days month_start{month / 1};
      if (month_start >= end) break;
      const date::sys_days next{(month + date::months(1)) / 1};
      const std::int64_t x0 = X(std::max(month_start, whole_.first));
      const std::int64_t x1 = X(std::min(next, end));
      const bool year_starts = month.month() == date::January;
      Append(year_starts ? year_lines : month_lines, 'M', x0, ' ', lines_top, 'V', bottom);
      if (x1 - x0 >= 22) {
        Put("<text class='ml' x='", (x0 + x1) / 2, "' y='", kAxisTop + 28, "'>",
            kMonthNames[static_cast<unsigned>(month.month()) - 1], "</text>\n");
      }
      // The year at its January, and at the chart's start; a label that would
      // run into the one before is left out.
      if ((year_starts || month == first_month) && x0 >= last_year_label_end) {
        Put("<text class='yl' x='", x0 + 2, "' y='", kAxisTop + 12, "'>",
            static_cast<int>(month.year()), "</text>\n");
        last_year_label_end = x0 + 34;
      }
    }
    Append(month_lines, 'M', X(end), ' ', lines_top, 'V', bottom);
    Put("<path class='m' d='", month_lines, "'/>\n");
    if (!year_lines.empty()) Put("<path class='y' d='", year_lines, "'/>\n");
  }

  void DrawLocation(std::size_t row) {
    const DateListLocation& location = list_.locations[row];
    const std::string_view name = UnpaddedName(location.name);
    const std::int64_t top = RowTop(row);
    const std::int64_t middle = top + kBarHeight / 2;
    Put("<text class='n' x='", left_ - 8, "' y='", middle, "'>");
    Text(name);
    Put("</text>\n");
    const std::vector<DayRange> periods = PeriodDays(list_.PeriodsOf(location));
    if (periods.empty()) {
      Put("<text class='e' x='", left_ + 4, "' y='", middle, "'>no period</text>\n");
      return;
    }
    // The bars of a row in one group, which gives them their colour and row.
    Put("<g class='p' transform='translate(0 ", top, ")'>\n");
    for (const DayRange& period : periods) {
      const std::int64_t x = X(period.first);
      Put("<rect x='", x, "' width='", X(period.last + date::days(1)) - x, "' height='", kBarHeight,
          "'><title>");
      Tooltip(name, period, "");
      Put("</title></rect>\n");
    }
    Put("</g>\n");
    for (const DayRange& gap : GapDays(periods)) {
      const std::int64_t x0 = X(gap.first);
      const std::int64_t x1 = X(gap.last + date::days(1));
      std::string label;
      Append(label, gap.Days(), " d");
      if (x1 - x0 < static_cast<std::int64_t>(label.size()) * kGapLabelCharacterWidth + 6) continue;
      Put("<text class='g' x='", (x0 + x1) / 2, "' y='", middle, "'><title>");
      Tooltip(name, gap, "no pictures from ");
      Put("</title>", label, "</text>\n");
    }
    if (pictures_ != nullptr) DrawStrip(row, periods.front().first, top + kBarHeight + kStripGap);
  }

  // "North gate: 2017-03-01 to 2017-03-20, 20 days"
  void Tooltip(std::string_view name, const DayRange& range, std::string_view what) {
    Text(name);
    Put(": ", what);
    AppendIsoDate(range.first, svg_);
    Put(" to ");
    AppendIsoDate(range.last, svg_);
    Put(", ", range.Days(), range.Days() == 1 ? " day" : " days");
  }

  // The pictures per day as one filled step path: each day's height grows
  // with the square root of its share of the location's busiest day, and
  // any day with a picture is at least one pixel high. Days of one height
  // in a row are one step, so the path grows with the changes, not the days.
  void DrawStrip(std::size_t row, date::sys_days first, std::int64_t strip_top) {
    const std::span<const std::uint32_t> counts = pictures_->CountsOf(row);
    const std::uint32_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    if (most == 0) return;
    std::uint64_t total = 0;
    std::uint64_t days_with_pictures = 0;
    const std::int64_t base = strip_top + kStripHeight;
    Put("<path class='s' d='M", X(first), ' ', base);
    std::int64_t level = 0;
    std::int64_t run = 0;  // pixels at `level` not yet drawn
    for (const std::uint32_t count : counts) {
      total += count;
      days_with_pictures += count > 0 ? 1 : 0;
      const std::int64_t height =
          count == 0 ? 0
                     : std::max<std::int64_t>(
                           1, std::llround(static_cast<double>(kStripHeight) *
                                           std::sqrt(static_cast<double>(count) / most)));
      if (height != level) {
        if (run > 0) Put('h', run);
        Put('v', level - height);
        level = height;
        run = 0;
      }
      run += scale_;
    }
    if (run > 0) Put('h', run);
    Put('V', base, "z'><title>");
    Text(UnpaddedName(list_.locations[row].name));
    Put(": ", total, " pictures on ", days_with_pictures, " days, at most ", most,
        " on one day</title></path>\n");
  }

  const DateList& list_;
  const PictureDays* pictures_;
  DayRange whole_{};
  bool has_days_ = false;
  bool day_ticks_ = false;
  std::int64_t rows_top_ = 0;
  std::int64_t scale_ = 1;  // pixels per day
  std::int64_t left_ = 0;   // where the plot begins
  std::int64_t plot_width_ = 0;
  std::int64_t row_height_ = 0;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  std::string svg_;
};

}  // namespace

std::string DrawDateListChart(const DateList& list, const std::string& title,
                              const PictureDays* pictures) {
  return ChartWriter(list, pictures).Draw(title);
}

}  // namespace quill
