#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "quill/output_file.h"
#include "quill/picture_date.h"
#include "quill/short_names.h"
#include "quill/source_place.h"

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
// Storage per picture is a 16-byte row (the date packed into an integer, an
// interned location and the place of the picture's name) and its name,
// cut to 25 bytes, in one byte arena; rows and names are held in chunks,
// which are sorted one by one and merged as the catalogue is written, so
// that nothing is copied or held twice.
class PictureCollection {
 public:
  using LocationId = std::uint32_t;
  // Pictures per chunk.
  static constexpr std::size_t kChunkRows = std::size_t{1} << 20;
  // Undated pictures that the refusal lists.
  static constexpr std::size_t kUndatedListed = 10;

  // With `skip_undated` (--skip-undated), a picture without a usable date is
  // left out and listed on standard error as it is found; otherwise the
  // catalogue is refused. `chunk_rows` smaller than kChunkRows lets tests
  // merge many chunks.
  explicit PictureCollection(bool skip_undated, std::size_t chunk_rows = kChunkRows);

  // The location called `name`, found at `place`. Throws FatalError for an
  // empty name and for one with a control character.
  LocationId AddLocation(std::string_view name, const SourcePlace& place, std::string_view field) {
    if (name == last_name_ && !location_names_.empty()) return last_location_;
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
  std::uint64_t undated_count() const { return undated_count_; }
  // Locations with at least one picture in the catalogue.
  std::size_t location_count() const;
  // "1200 pictures, 3 locations, 2 pictures left out": the summary of the
  // catalogue that is written.
  std::string Summary() const;

 private:
  struct PictureRow {
    std::uint64_t date;
    LocationId location;
    std::uint32_t name;  // the place of the name's length byte in its chunk's arena
  };
  struct Chunk {
    std::vector<PictureRow> rows;
    std::string names;  // each name: one byte of length, then its bytes
    std::string_view NameOf(const PictureRow& row) const {
      return {names.data() + row.name + 1, static_cast<unsigned char>(names[row.name])};
    }
  };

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
  void SortChunks(const std::vector<LocationId>& order);
  void WriteSortedChunks(const std::vector<std::string>& names_by_rank, ByteSink& sink) const;

  bool skip_undated_;
  std::size_t chunk_rows_;
  std::deque<std::string> location_names_;  // by id; a deque keeps them in place
  std::unordered_map<std::string_view, LocationId> location_ids_;
  std::vector<std::uint64_t> location_pictures_;
  std::string_view last_name_;
  LocationId last_location_ = 0;
  std::vector<Chunk> chunks_;
  std::uint64_t picture_count_ = 0;
  std::uint64_t undated_count_ = 0;
  std::vector<std::string> first_undated_;
};

}  // namespace quill
