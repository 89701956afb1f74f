#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quill/pictures/name_index.h"
#include "quill/pictures/picture_date.h"
#include "quill/pictures/short_names.h"
#include "quill/pictures/source_place.h"
#include "quill/system/output_file.h"

namespace quill {

// What a source calls the values of its pictures, for messages: "column
// FileName", a metadata tag; empty where the place says it all.
struct PictureFields {
  std::string_view location;
  std::string_view picture;
  std::string_view date;
  std::string_view date_form;                 // how the source writes a date
  std::string_view missing_date = "no date";  // what a missing date is called
};

// What a collection does with the pictures it cannot take, and what it
// checks of the others.
struct CollectionRules {
  // --skip-undated: a picture without a usable date is left out and listed
  // on standard error as it is found; otherwise the catalogue is refused.
  bool skip_undated = false;
  // --skip-unplaced: the same for a picture that has no place in the
  // catalogue (no location, a name with a control character).
  bool skip_unplaced = false;
  // Whether --date-format can say how the source writes its dates, so that
  // the refusal of dates that cannot be read names it.
  bool date_format_option = false;
  // The day of the run (Today()): a picture after it has a clock to check.
  // The default, no date, leaves that out.
  PictureDate today;
};

// The pictures that go into a catalogue, from any source, and the rules
// they must pass before one line of it is written: every name fits the
// catalogue's columns, no two locations are written alike, and no picture
// without a date is lost silently.
//
// Storage per picture is a 16-byte row (the date packed into an integer and
// the place of the picture's name) and its name, cut to 25 bytes, both in
// blocks that belong to its location. The blocks are never copied as they
// fill, so nothing is held twice while a source is read; they grow with
// their location, so that a location of a few pictures takes little room;
// and a location's names lie together, so that sorting and writing it
// reads them from near each other. To be written, each location's rows are
// sorted on their own in one reused buffer.
class PictureCollection {
 public:
  using LocationId = std::uint32_t;
  // Rows in a location's first block; each next block holds twice as many,
  // up to kLargestBlockRows.
  static constexpr std::size_t kFirstBlockRows = 8;
  static constexpr std::size_t kLargestBlockRows = std::size_t{1} << 16;
  // Pictures left out for one reason that a refusal lists.
  static constexpr std::size_t kLeftOutListed = 10;
  // The location of a picture that has no place in the catalogue.
  static constexpr LocationId kUnplaced = UINT32_MAX;

  // `first_block_rows` smaller than kFirstBlockRows lets tests fill many
  // blocks.
  explicit PictureCollection(const CollectionRules& rules = {},
                             std::size_t first_block_rows = kFirstBlockRows);

  // The location called `name`, found at `place`. An empty name and one
  // with a control character give no location: the picture is left out as
  // unplaced (AddUnplaced), and kUnplaced comes back.
  LocationId AddLocation(std::string_view name, const SourcePlace& place, std::string_view field) {
    if (name == last_name_ && locations_.size() > 0) return last_location_;
    return FindOrAddLocation(name, place, field);
  }

  // One picture of `location`: its name and its date as `reading` gave it
  // from `date_text`. A picture of kUnplaced is not added (AddLocation has
  // left it out); one whose name holds a control character is left out as
  // unplaced. Throws FatalError beyond the most pictures that quillanderby
  // can read.
  void AddPicture(LocationId location, std::string_view picture, std::string_view date_text,
                  const DateReading& reading, const SourcePlace& place,
                  const PictureFields& fields);

  // A picture found at `place` (`field`, where the place needs it) that has
  // no place in the catalogue, for `problem`: listed and left out with
  // --skip-unplaced; otherwise kept for the refusal.
  void AddUnplaced(const SourcePlace& place, std::string_view field, std::string_view problem);

  // Throws FatalError for the pictures that have no place in the catalogue
  // (without --skip-unplaced) and those without a usable date (without
  // --skip-undated), listing the first of each and their counts.
  void RefuseLeftOut() const;

  // Checks the whole catalogue and writes it to `sink` in order: locations
  // ascending by the bytes of their names, each one's pictures by date and
  // time, then by name. Throws FatalError, before anything is written, as
  // RefuseLeftOut does, for location names longer than 25 bytes that
  // `short_names` does not shorten (each one listed), and for two names
  // written alike in columns 1-25 (both named). As it writes, warns on
  // standard error of each picture whose date says to check its camera's
  // clock (JudgeClock).
  void WriteCatalogue(const ShortNames& short_names, ByteSink& sink);

  // The names of all locations of the source, those of undated pictures
  // among them, in ascending byte order.
  std::vector<std::string> LocationNames() const;

  std::uint64_t picture_count() const { return picture_count_; }
  std::uint64_t undated_count() const { return undated_.count(); }
  std::uint64_t unplaced_count() const { return unplaced_.count(); }
  // Locations with at least one picture in the catalogue.
  std::size_t location_count() const;
  // "1200 pictures, 3 locations, 3 pictures left out (2 undated, 1
  // unplaced), 1 date to check": the summary of the catalogue written.
  std::string Summary() const;

 private:
  // Pictures left out for one reason: listed on standard error as they
  // come, when the option that skips them was given; otherwise the first of
  // them kept for the refusal.
  class LeftOutPictures {
   public:
    explicit LeftOutPictures(bool skip) : skip_(skip) {}
    // Whether the next picture's text is used: listed as it comes, or kept
    // for the refusal. When it is not, Count() is all the picture needs.
    bool WantsText() const { return skip_ || first_.size() < kLeftOutListed; }
    void Add(std::string text);
    void Count() { ++count_; }
    std::uint64_t count() const { return count_; }
    // "3 pictures `what`:" and the lines kept; empty when the pictures are
    // skipped, or there are none.
    std::string Refusal(std::string_view what) const;

   private:
    bool skip_;
    std::uint64_t count_ = 0;
    std::vector<std::string> first_;
  };

  // A picture as it is kept: its date, and where its name is.
  struct StoredPicture {
    std::uint64_t date;
    std::uint64_t name;  // the place of the name's length byte: block, then offset
  };
  // Blocks are filled one row or name at a time, so they are arrays left
  // unset until then (a vector would set every element first).
  using RowBlock = std::unique_ptr<StoredPicture[]>;  // NOLINT(modernize-avoid-c-arrays)
  using NameBlock = std::unique_ptr<char[]>;          // NOLINT(modernize-avoid-c-arrays)

  // One location's pictures: rows and names, each in blocks of growing size.
  // What adding a picture needs comes first, to lie in one cache line.
  struct LocationRows {
    StoredPicture* next_row = nullptr;   // in the last block
    StoredPicture* rows_end = nullptr;   // of the last block
    char* next_name = nullptr;           // in the last name block
    char* names_end = nullptr;           // of the last name block
    char* name_block = nullptr;          // the last name block
    std::uint64_t name_block_place = 0;  // the place of its first byte
    std::uint64_t count = 0;
    std::vector<RowBlock> blocks;
    std::vector<NameBlock> name_blocks;

    std::string_view NameAt(std::uint64_t place) const {
      const char* at = name_blocks[place >> kNameOffsetBits].get() +
                       (place & ((std::uint64_t{1} << kNameOffsetBits) - 1));
      return {at + 1, static_cast<unsigned char>(*at)};
    }
  };
  // A name block holds at most 2^16 bytes.
  static constexpr int kNameOffsetBits = 16;

  std::size_t BlockRows(std::size_t block) const;
  std::size_t NameBlockBytes(std::size_t block) const;
  // What one thread that puts lines together needs: room to sort a
  // location in, and the block its lines go into.
  struct LineWork {
    explicit LineWork(std::uint64_t largest) {
      sorted.reserve(largest);
      spare.reserve(largest);
    }
    std::vector<StoredPicture> sorted;
    std::vector<StoredPicture> spare;
    std::vector<std::int32_t> days;  // of the sorted rows, where a clock may be in doubt
    std::string block;
    // The warnings of the location put together last, of pictures whose
    // camera's clock is to be checked.
    std::vector<std::string> clock_doubts;
  };

  void AddRowBlock(LocationRows& rows) const;
  // Sorts location `id`'s rows and puts its lines together in work.block,
  // calling `emit` with the block whenever it is full (emit empties it,
  // or returns false to stop: then this returns false). Puts the warnings
  // of its clocks in work.clock_doubts.
  template <typename Emit>
  bool FormatLocation(LocationId id, const std::string& name, LineWork& work, Emit&& emit) const;
  // Puts in work.clock_doubts the warnings of the pictures of `rows`,
  // sorted in work.sorted, whose camera's clock is to be checked.
  void FindClockDoubts(const LocationRows& rows, const std::string& name, LineWork& work) const;
  // Warns of each clock of `doubts` and counts them, in the order the
  // locations are written.
  void WarnOfClocks(std::vector<std::string>& doubts);
  // The lines of the locations in `order` to `sink`; `largest` is the most
  // rows a location has.
  void WriteLines(const std::vector<LocationId>& order, const std::vector<std::string>& names,
                  std::uint64_t largest, ByteSink& sink);
  // The same, put together on threads of their own; false when there are
  // no threads to be had (and nothing was written).
  bool WriteLinesInParallel(const std::vector<LocationId>& order,
                            const std::vector<std::string>& names, std::uint64_t largest,
                            ByteSink& sink);
  // Sorts `sorted`, the rows of `rows`, by date, then name; `spare` is room
  // to sort in.
  static void SortRows(const LocationRows& rows, std::vector<StoredPicture>& sorted,
                       std::vector<StoredPicture>& spare);
  void AddNameBlock(LocationRows& rows) const;

  LocationId FindOrAddLocation(std::string_view name, const SourcePlace& place,
                               std::string_view field);
  void AddUndated(std::string_view date_text, const DateReading& reading, const SourcePlace& place,
                  const PictureFields& fields);
  // The names written in columns 1-25, by location, once every rule holds;
  // `order` gets the locations with pictures in the catalogue's order.
  std::vector<std::string> WrittenLocationNames(const ShortNames& short_names,
                                                std::vector<LocationId>& order) const;
  static void RefuseLongNames(const std::vector<std::string>& written,
                              const std::vector<LocationId>& order);
  // `order` sorted by the padded names.
  void RefuseNamesWrittenAlike(const std::vector<std::string>& written,
                               const std::vector<std::string>& padded,
                               const std::vector<LocationId>& order) const;
  CollectionRules rules_;
  std::size_t first_block_rows_;
  NameIndex locations_;                      // the locations' names, by id
  std::vector<LocationRows> location_rows_;  // by id
  std::string_view last_name_;
  LocationId last_location_ = 0;
  std::uint64_t picture_count_ = 0;
  LeftOutPictures undated_;
  LeftOutPictures unplaced_;
  std::string first_unreadable_date_;  // for the hint of --date-format
  std::int32_t today_ = 0;             // the day number of rules_.today, or 0
  std::uint64_t clock_doubt_count_ = 0;
};

}  // namespace quill
