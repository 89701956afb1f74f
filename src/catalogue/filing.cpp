#include "catalogue/filing.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/findday.h"
#include "base/picture_limit.h"
#include "base/prefetch.h"

namespace quill {

void SizeTables(SurveyState& survey, CatalogueTables& tables) {
  tables.locations = std::move(survey.locations);
  survey.locations = LocationTable();
  std::vector<std::size_t> sizes(tables.locations.size());
  for (std::size_t l = 0; l < sizes.size(); ++l) {
    sizes[l] = static_cast<std::size_t>(tables.locations[l].picture_count);
  }
  tables.pictures.LayOutBlocks(sizes);
}

namespace {

// The filing pass's working state. Every location's pictures go straight
// into its block, in catalogue order, while the catalogue is as the survey
// found it. The first sign of a change (a name the survey did not see, a
// name met before one the survey met first, a picture more than the
// survey counted of its name) turns filing over to growing: from then on
// each location's further pictures are kept apart, and the tables are
// rebuilt from both when the pass ends.
class Filing {
 public:
  Filing(std::int32_t base_year, CatalogueTables& tables) : base_year_(base_year), tables_(tables) {
    month_day_zero_.fill(kNotWorkedOut);
    blocks_.resize(tables.locations.size());
    for (std::size_t l = 0; l < blocks_.size(); ++l) {
      blocks_[l].name.CopyFrom(tables.locations[l].name);
      const std::span<PictureRow> rows = tables.pictures.RowsOf(l);
      blocks_[l].next = rows.data();
      blocks_[l].end = rows.data() + rows.size();
    }
  }

  // Inline, so that the filing pass's loop holds it whole.
  [[gnu::always_inline]] void File(const CatalogueRecord& record) {
    // Consecutive pictures of one location are the rule in a catalogue, so
    // the previous record's location is tried before the index. The names
    // compared are the blocks' own, which lie beside what filing then
    // reads and writes of the location: one cache line for each location.
    std::uint32_t location = previous_;
    if (location == kNoLocation || !(blocks_[location].name == record.name)) {
      location = tables_.locations.FindBy(
          record.name, [&](std::uint32_t l) { return blocks_[l].name == record.name; });
      // Met in the survey's order, every location up to the newest has
      // been met before; only the newest's first picture is news, and a
      // name the survey did not see (kNoLocation).
      if (location >= met_in_order_) location = NoteMeeting(location, record.name);
      previous_ = location;
    }
    // A record below the base year is filed as a row of zeros.
    const bool dated = record.year >= base_year_;
    const auto year = static_cast<std::int16_t>(dated ? record.year : 0);
    const auto month = static_cast<std::int8_t>(dated ? record.month : 0);
    const auto day = static_cast<std::int8_t>(dated ? record.day : 0);
    const std::int32_t day_number = dated ? DayNumber(year, month, day) : 0;
    // Whether the location's rows stand in ascending day number so far,
    // and the row's gap: a location that stays in order needs neither
    // ordering nor measuring afterwards.
    Block& block = blocks_[location];
    const std::int32_t gap = MeasureGap(block.last_day_number, day_number);
    block.in_order &= day_number >= block.last_day_number;
    block.last_day_number = day_number;
    if (block.next == block.end) {
      return FileBeyondBlock(location, PictureRow{year, month, day, day_number, gap});
    }
    // Field by field into the row itself: a row put together in memory
    // first would be read back across the stores of its fields.
    PictureRow& row = *block.next++;
    row.year = year;
    row.month = month;
    row.day = day;
    row.day_number = day_number;
    row.gap = gap;
    PrepareNextRows(block);
  }

  // Completes the tables: locations in order of first occurrence with their
  // picture counts, each with exactly its rows, and the ones in order noted.
  void Finish() {
    if (growing_) {
      RebuildTables();
    } else {
      ShortenTables();
    }
  }

 private:
  // One location's block of rows, and what filing knows of its rows so far,
  // with the location's name: one cache line, all that filing reads and
  // writes of a location but the row.
  struct alignas(64) Block {
    NameField name;
    bool in_order = true;
    std::int32_t last_day_number = INT32_MIN;  // none yet: no gap, in order
    PictureRow* next = nullptr;                // where its next picture goes
    PictureRow* end = nullptr;                 // past its last row; where growing begins
  };
  // A month with the day number of its day 0: a date's day number is its
  // month's day 0 plus its day (FINDDAY adds the day unchecked). The last
  // month filed is tried first, as consecutive pictures mostly share their
  // month; then the day 0 of each month from January of the base year on,
  // worked out when a picture of the month is first filed, since in a
  // catalogue that is not grouped they seldom do.
  struct MonthStart {
    std::int16_t year = 0;
    std::int8_t month = INT8_MIN;  // no month yet: a catalogue month is -9 at the least
    std::int32_t day_zero = 0;
  };
  static constexpr std::size_t kTabledYears = 64;
  static constexpr std::int32_t kNotWorkedOut = INT32_MIN;

  // Asks for the memory of the rows a little ahead of a block's next row to
  // be made ready for writing. In a catalogue that is not grouped, the next
  // picture of a location comes many pictures later, each of another
  // location: without this, nearly every row would be written to memory
  // that is not at hand, and filing would wait for each in turn.
  static void PrepareNextRows(const Block& block) {
    constexpr std::ptrdiff_t kAhead = 16;  // rows: three cache lines of 64 bytes
    const PictureRow* const ahead =
        block.end - block.next > kAhead ? block.next + kAhead : block.next;
    PrefetchForWriting(ahead);
  }

  // The day number of a date of the base year or later.
  std::int32_t DayNumber(std::int16_t year, std::int8_t month, std::int8_t day) {
    if (last_month_.month != month || last_month_.year != year) {
      last_month_ = MonthStart{year, month, DayZeroOf(year, month)};
    }
    return last_month_.day_zero + day;
  }
  std::int32_t DayZeroOf(std::int16_t year, std::int8_t month) {
    const auto years = static_cast<std::size_t>(year - base_year_);
    const auto months_before = static_cast<std::size_t>(month - 1);
    if (years >= kTabledYears || months_before >= 12) return FINDDAY(base_year_, year, month, 0);
    std::int32_t& day_zero = month_day_zero_[years * 12 + months_before];
    if (day_zero == kNotWorkedOut) day_zero = FINDDAY(base_year_, year, month, 0);
    return day_zero;
  }

  // The first picture of `location` in this pass, or one of a location at or
  // beyond the newest once filing grows, or (kNoLocation) of a name that is
  // not in the table yet, which is added. Returns the location.
  [[gnu::noinline]] std::uint32_t NoteMeeting(std::uint32_t location, const NameField& name) {
    if (location == kNoLocation) location = tables_.locations.FindOrAdd(name);
    if (!growing_ && location == met_in_order_ && location < blocks_.size()) {
      ++met_in_order_;
      return location;
    }
    if (!growing_) StartGrowing();
    if (location >= blocks_.size()) {  // a name the survey did not see: no block
      blocks_.resize(location + 1);
      blocks_[location].name.CopyFrom(name);
      grown_.resize(location + 1);
      met_.resize(location + 1, 0);
    }
    if (met_[location] == 0) {
      met_[location] = 1;
      met_order_.push_back(location);
    }
    return location;
  }

  // The catalogue is not as the survey found it: every block ends where it
  // is filled up to, the locations met so far are noted in their order, and
  // the pictures filed so far are counted, so that growing can count on.
  [[gnu::noinline]] void StartGrowing() {
    growing_ = true;
    grown_.resize(blocks_.size());
    met_.assign(blocks_.size(), 0);
    for (std::uint32_t l = 0; l < met_in_order_; ++l) {
      met_[l] = 1;
      met_order_.push_back(l);
    }
    for (std::size_t l = 0; l < blocks_.size(); ++l) {
      filed_ += FilledRowsOf(l).size();
      blocks_[l].end = blocks_[l].next;
    }
  }

  // A picture for which the block of its location holds no row.
  [[gnu::noinline]] void FileBeyondBlock(std::uint32_t location, const PictureRow& row) {
    if (!growing_) StartGrowing();
    if (filed_ == kMostPictures) RejectTooManyPictures();
    ++filed_;
    grown_[location].push_back(row);
  }

  // The rows filed into the block of `location`; none for a name that the
  // survey did not see.
  std::span<const PictureRow> FilledRowsOf(std::size_t location) const {
    if (location >= tables_.pictures.locations()) return {};
    const PictureRow* const first = tables_.pictures.RowsOf(location).data();
    return {first, static_cast<std::size_t>(blocks_[location].next - first)};
  }

  // The catalogue was as the survey found it, or had lost pictures: the
  // rows stay where they are, each block shortened to its filled rows, and
  // the names that were not met (the survey's last) are dropped.
  void ShortenTables() {
    std::vector<std::size_t> kept(met_in_order_);
    for (std::size_t l = 0; l < kept.size(); ++l) {
      kept[l] = FilledRowsOf(l).size();
      tables_.locations[l].picture_count = static_cast<std::int32_t>(kept[l]);
    }
    tables_.locations.KeepFirst(kept.size());
    tables_.pictures.ShortenBlocks(kept);
    for (std::size_t l = 0; l < kept.size(); ++l) {
      if (blocks_[l].in_order) tables_.pictures.MarkInOrder(l);
    }
  }

  // The catalogue changed: new tables, the locations in the order they were
  // met, each with the rows of its block and then the rows it grew by.
  void RebuildTables() {
    CatalogueTables rebuilt;
    rebuilt.locations.Reserve(met_order_.size());
    rebuilt.pictures.Reserve(filed_);
    for (const std::uint32_t l : met_order_) {
      const std::uint32_t location = rebuilt.locations.FindOrAdd(tables_.locations[l].name);
      rebuilt.pictures.AppendBlock(FilledRowsOf(l));
      rebuilt.pictures.ExtendLastBlock(grown_[l]);
      std::vector<PictureRow>().swap(grown_[l]);
      rebuilt.locations[location].picture_count =
          static_cast<std::int32_t>(rebuilt.pictures.RowsOf(location).size());
      if (blocks_[l].in_order) rebuilt.pictures.MarkInOrder(location);
    }
    tables_ = std::move(rebuilt);
  }

  const std::int32_t base_year_;
  CatalogueTables& tables_;
  std::vector<Block> blocks_;
  std::uint32_t previous_ = kNoLocation;
  // While filing is in place, the locations met so far: entries 0 to
  // met_in_order_ - 1, the survey's order.
  std::uint32_t met_in_order_ = 0;
  MonthStart last_month_;
  std::array<std::int32_t, kTabledYears * 12> month_day_zero_;
  // Once filing grows: whether each location was met, the order of the
  // first meetings, each location's rows beyond its block, and the count of
  // pictures filed.
  bool growing_ = false;
  std::vector<char> met_;
  std::vector<std::uint32_t> met_order_;
  std::vector<std::vector<PictureRow>> grown_;
  std::size_t filed_ = 0;
};

}  // namespace

void FilePictures(CatalogueReader& catalogue, CatalogueRecord& record, std::int32_t base_year,
                  CatalogueTables& tables) {
  Filing filing(base_year, tables);
  catalogue.ReadEveryCatalogueRecord(record,
                                     [&](const CatalogueRecord& read) { filing.File(read); });
  filing.Finish();
}

void FileRecords(std::span<const CatalogueRecord> records, std::int32_t base_year,
                 CatalogueTables& tables) {
  Filing filing(base_year, tables);
  for (const CatalogueRecord& record : records) filing.File(record);
  filing.Finish();
}

}  // namespace quill
