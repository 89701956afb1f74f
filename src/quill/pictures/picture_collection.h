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
  // Undated pictures that the refusal lists.
  static constexpr std::size_t kUndatedListed = 10;

  // With `skip_undated` (--skip-undated), a picture without a usable date is
  // left out and listed on standard error as it is found; otherwise the
  // catalogue is refused. `first_block_rows` smaller than kFirstBlockRows
  // lets tests fill many blocks.
  explicit PictureCollection(bool skip_undated, std::size_t first_block_rows = kFirstBlockRows);

  // The location called `name`, found at `place`. Throws FatalError for an
  // empty name and for one with a control character.
  LocationId AddLocation(std::string_view name, const SourcePlace& place, std::string_view field) {
    if (name == last_name_ && locations_.size() > 0) return last_location_;
    return FindOrAddLocation(name, place, field);
  }

  // One picture of `location`: its name and its date as `reading` gave it
  // from `date_text`. Throws FatalError for a name with a control
  // character, and beyond the most pictures that quillanderby can read.
  void AddPicture(LocationId location, std::string_view picture, std::string_view date_text,
                  const DateReading& reading, const SourcePlace& place,
                  const PictureFields& fields);

  // Checks the whole catalogue and writes it to `sink` in order: locations
  // ascending by the bytes of their names, each one's pictures by date and
  // time, then by name. Throws FatalError, before anything is written, for
  // undated pictures (without --skip-undated), for location names longer
  // than 25 bytes that `short_names` does not shorten (each one listed),
  // and for two names written alike in columns 1-25 (both named).
  void WriteCatalogue(const ShortNames& short_names, ByteSink& sink);

  std::uint64_t picture_count() const { return picture_count_; }
  // Locations with at least one picture in the catalogue.
  std::size_t location_count() const;
  // "1200 pictures, 3 locations, 2 pictures left out": the summary of the
  // catalogue that is written.
  std::string Summary() const;

 private:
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
    std::string block;
  };

  void AddRowBlock(LocationRows& rows) const;
  // Sorts location `id`'s rows and puts its lines together in work.block,
  // calling `emit` with the block whenever it is full (emit empties it,
  // or returns false to stop: then this returns false).
  template <typename Emit>
  bool FormatLocation(LocationId id, const std::string& name, LineWork& work, Emit&& emit) const;
  // The lines of the locations in `order` to `sink`; `largest` is the most
  // rows a location has.
  void WriteLines(const std::vector<LocationId>& order, const std::vector<std::string>& names,
                  std::uint64_t largest, ByteSink& sink) const;
  // The same, put together on threads of their own; false when there are
  // no threads to be had (and nothing was written).
  bool WriteLinesInParallel(const std::vector<LocationId>& order,
                            const std::vector<std::string>& names, std::uint64_t largest,
                            ByteSink& sink) const;
  // Sorts `sorted`, the rows of `rows`, by date, then name; `spare` is room
  // to sort in.
  static void SortRows(const LocationRows& rows, std::vector<StoredPicture>& sorted,
                       std::vector<StoredPicture>& spare);
  void AddNameBlock(LocationRows& rows) const;

  LocationId FindOrAddLocation(std::string_view name, const SourcePlace& place,
                               std::string_view field);
  void AddUndated(std::string_view date_text, const DateReading& reading, const SourcePlace& place,
                  const PictureFields& fields);
  void RefuseUndated() const;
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
  bool skip_undated_;
  std::size_t first_block_rows_;
  NameIndex locations_;                      // the locations' names, by id
  std::vector<LocationRows> location_rows_;  // by id
  std::string_view last_name_;
  LocationId last_location_ = 0;
  std::uint64_t picture_count_ = 0;
  std::uint64_t undated_count_ = 0;
  std::vector<std::string> first_undated_;
};

}  // namespace quill
