#include "catalogue/filing.h"

#include <cstdint>
#include <limits>

#include "dates/findday.h"
#include "run/fatal_error.h"

namespace quill {
namespace {

constexpr std::uint32_t kNoLocation = UINT32_MAX;
// Marks a filed picture whose record lay below the base year. No catalogue
// month can hold it: a two-column field reads -9 at the least.
constexpr std::int8_t kBelowBaseYear = INT8_MIN;

}  // namespace

void SizeTables(const SurveyCounts& counts, Tables& tables) {
  const auto pictures = static_cast<std::size_t>(counts.pictures);
  tables.filed.reserve(pictures);
  tables.pictures.rows().reserve(pictures);
}

void FileRecord(const CatalogueRecord& record, std::int32_t base_year, Tables& tables,
                std::uint32_t& previous_location) {
  // The survey stops at this count too; only a catalogue that grew between
  // the passes can reach it here.
  if (tables.filed.size() == static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw FatalError(
        "AllPictures.txt holds more pictures than this program can count (2147483647)");
  }
  // Consecutive pictures of one location are the rule in a catalogue, so the
  // previous record's location is tried before the index.
  std::uint32_t location = previous_location;
  if (location == kNoLocation || !(tables.locations[location].name == record.name)) {
    location = tables.locations.FindOrAdd(record.name);
    previous_location = location;
  }
  ++tables.locations[location].picture_count;
  FiledPicture picture{location, 0, kBelowBaseYear, 0};
  if (record.year >= base_year) {
    picture.year = static_cast<std::int16_t>(record.year);
    picture.month = static_cast<std::int8_t>(record.month);
    picture.day = static_cast<std::int8_t>(record.day);
  }
  tables.filed.push_back(picture);
}

void GroupFiledPictures(std::int32_t base_year, Tables& tables) {
  std::vector<std::size_t>& starts = tables.pictures.starts();
  starts.assign(tables.locations.size() + 1, 0);
  for (std::size_t l = 0; l < tables.locations.size(); ++l) {
    starts[l + 1] = starts[l] + static_cast<std::size_t>(tables.locations[l].picture_count);
  }
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  std::vector<PictureRow>& rows = tables.pictures.rows();
  rows.resize(tables.filed.size());
  for (const FiledPicture& picture : tables.filed) {
    PictureRow& row = rows[next[picture.location]++];
    row = PictureRow{};
    if (picture.month == kBelowBaseYear) continue;  // filed as a row of zeros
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
  while (catalogue.ReadCatalogueRecord(record)) {
    FileRecord(record, base_year, tables, previous_location);
  }
  GroupFiledPictures(base_year, tables);
}

}  // namespace quill
