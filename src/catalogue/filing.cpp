#include "catalogue/filing.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/findday.h"
#include "base/picture_limit.h"

namespace quill {
namespace {

constexpr std::uint32_t kNoLocation = UINT32_MAX;
// Marks a filed picture whose record lay below the base year. No catalogue
// month can hold it: a two-column field reads -9 at the least.
constexpr std::int8_t kBelowBaseYear = INT8_MIN;

}  // namespace

void SizeTables(const SurveyCounts& counts, Tables& tables) {
  // Reserved, not touched: only the storage that filing uses takes memory.
  const auto pictures = static_cast<std::size_t>(counts.pictures);
  tables.filed.reserve(pictures);
  tables.pictures.rows().reserve(pictures);
}

namespace {

// FINDDAY(base_year, year, month, day), through the month last filed in
// place. FINDDAY adds the day unchecked to a count that depends on the base
// year, year and month alone, so that count plus the day is the day number.
[[gnu::always_inline]] inline std::int32_t DayNumberInPlace(Tables& tables, std::int32_t base_year,
                                                            std::int16_t year, std::int8_t month,
                                                            std::int8_t day) {
  Tables::MonthStart& last = tables.last_month;
  if (last.month != month || last.year != year || last.base_year != base_year) {
    last = Tables::MonthStart{base_year, year, month, FINDDAY(base_year, year, month, 0)};
  }
  return last.day_zero + day;
}

// The catalogue turned out not to be grouped: the rows filed in place so far
// (location 0's, then location 1's, and so on) join the pictures that wait
// for grouping. A row of zeros is the row of a record below the base year,
// or one that is filed the same way.
[[gnu::noinline]] void StopFilingInPlace(Tables& tables) {
  std::vector<PictureRow>& rows = tables.pictures.rows();
  std::size_t at = 0;
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    const auto end = at + static_cast<std::size_t>(tables.locations[l].picture_count);
    for (; at < end; ++at) {
      const PictureRow& row = rows[at];
      FiledPicture picture{static_cast<std::uint32_t>(l), row.year, row.month, row.day};
      if (row.year == 0 && row.month == 0 && row.day == 0 && row.day_number == 0) {
        picture.month = kBelowBaseYear;
      }
      tables.filed.push_back(picture);
    }
  }
  std::vector<PictureRow>().swap(rows);
  tables.pictures.in_order().clear();
  tables.filing_in_place = false;
}

// The newest location filed in place, `location`, has all its rows: notes
// whether they stand in order.
void CloseNewestLocation(Tables& tables, std::size_t location) {
  std::vector<char>& in_order = tables.pictures.in_order();
  in_order.resize(location + 1, 0);
  in_order[location] = tables.newest_in_order ? 1 : 0;
}

// FileRecord's work, in this file so that the filing pass's loop holds it
// whole.
[[gnu::always_inline]] inline void FileOneRecord(const CatalogueRecord& record,
                                                 std::int32_t base_year, Tables& tables,
                                                 std::uint32_t& previous_location) {
  // Consecutive pictures of one location are the rule in a catalogue, so the
  // previous record's location is tried before the index. While filing is
  // in place, the previous record's location is the newest one.
  std::uint32_t location = previous_location;
  bool newest = true;
  if (location == kNoLocation || !(tables.locations[location].name == record.name)) {
    location = tables.locations.FindOrAdd(record.name);
    previous_location = location;
    newest = location + 1 == tables.locations.size();
  }
  const bool below_base_year = record.year < base_year;
  const auto year = static_cast<std::int16_t>(record.year);
  const auto month = static_cast<std::int8_t>(record.month);
  const auto day = static_cast<std::int8_t>(record.day);
  // The pictures filed so far stand in the rows while filing is in place,
  // in `filed` after.
  if (tables.filing_in_place) {
    std::vector<PictureRow>& rows = tables.pictures.rows();
    if (rows.size() == kMostPictures) RejectTooManyPictures();
    if (newest) {
      PictureRow row = below_base_year
                           ? PictureRow{}
                           : PictureRow{year, month, day,
                                        DayNumberInPlace(tables, base_year, year, month, day), 0};
      // Whether the location's rows are in ascending day number so far, and
      // the gap of the row: a location that stays in order needs neither
      // ordering nor measuring afterwards.
      if (tables.locations[location].picture_count++ == 0) {
        if (location > 0) CloseNewestLocation(tables, location - 1);
        tables.newest_in_order = true;
      } else {
        const std::int32_t before = rows.back().day_number;
        tables.newest_in_order &= row.day_number >= before;
        row.gap = MeasureGap(before, row.day_number);
      }
      rows.push_back(row);
      return;
    }
    StopFilingInPlace(tables);
  }
  if (tables.filed.size() == kMostPictures) RejectTooManyPictures();
  ++tables.locations[location].picture_count;
  tables.filed.push_back(below_base_year ? FiledPicture{location, 0, kBelowBaseYear, 0}
                                         : FiledPicture{location, year, month, day});
}

}  // namespace

void FileRecord(const CatalogueRecord& record, std::int32_t base_year, Tables& tables,
                std::uint32_t& previous_location) {
  FileOneRecord(record, base_year, tables, previous_location);
}

void GroupFiledPictures(std::int32_t base_year, Tables& tables) {
  std::vector<std::size_t>& starts = tables.pictures.starts();
  starts.assign(tables.locations.size() + 1, 0);
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    starts[l + 1] = starts[l] + static_cast<std::size_t>(tables.locations[l].picture_count);
  }
  if (tables.filing_in_place) {  // the rows are in place already
    if (tables.locations.size() > 0) CloseNewestLocation(tables, tables.locations.size() - 1);
    return;
  }
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  std::vector<PictureRow>& rows = tables.pictures.rows();
  rows.resize(tables.filed.size());
  for (const FiledPicture& picture : tables.filed) {
    PictureRow& row = rows[next[picture.location]++];
    if (picture.month == kBelowBaseYear) continue;  // filed as a row of zeros
    // Field by field into the row, which the resize has zeroed.
    row.year = picture.year;
    row.month = picture.month;
    row.day = picture.day;
    row.day_number = FINDDAY(base_year, picture.year, picture.month, picture.day);
  }
  std::vector<FiledPicture>().swap(tables.filed);
}

void FilePictures(CatalogueReader& catalogue, CatalogueRecord& record, std::int32_t base_year,
                  Tables& tables) {
  std::uint32_t previous_location = kNoLocation;
  catalogue.ReadEveryCatalogueRecord(record, [&](const CatalogueRecord& read) {
    FileOneRecord(read, base_year, tables, previous_location);
  });
  GroupFiledPictures(base_year, tables);
}

}  // namespace quill
