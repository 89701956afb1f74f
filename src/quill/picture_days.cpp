/*
 * Counts a catalogue's pictures per location and day, for the locations of a date list. Each
 * location owns a stretch of `counts`, one number for each day of the span of its periods, and
 * `offsets` marks where the stretches begin and end. A record's name picks the stretch, and its
 * distance from the location's first day picks the number to raise. Records that fit no location
 * or no day are tallied and reported at the end.
 */
#include "quill/picture_days.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/catalogue_source.h"
#include "base/system_error.h"
#include "catalogue/catalogue_reader.h"
#include "quill/date_list_days.h"
#include "quill/file_paths.h"
#include "quill/messages.h"
#include "quill/progress.h"

namespace quill {
namespace {

// The catalogue's bytes from a file that quill opened by its UTF-8 path.
class CatalogueFile : public CatalogueSource {
 public:
  // Takes over the open file. Close sets the pointer to null, so that the destructor does not
  // close the file a second time.
  CatalogueFile(std::FILE* file, std::string shown) : file_(file), shown_(std::move(shown)) {}
  ~CatalogueFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  CatalogueFile(const CatalogueFile&) = delete;
  CatalogueFile& operator=(const CatalogueFile&) = delete;

  std::size_t ReadSome(char* destination, std::size_t capacity) override {
    // Cleared so that a failure cannot be reported with the error of some earlier call. Zero bytes
    // without ferror is the end of the file.
    errno = 0;
    const std::size_t got = std::fread(destination, 1, capacity, file_);
    if (got == 0 && std::ferror(file_) != 0) FailWithSystemError(shown_ + " cannot be read", errno);
    return got;
  }
  void Rewind() override { std::rewind(file_); }
  void Close() override {
    std::fclose(file_);
    file_ = nullptr;
  }

 private:
  std::FILE* file_;
  std::string shown_;
};

// The view borrows the name's bytes, so a key in `index` holds only as long as the date list does.
std::string_view NameKey(const LocationName& name) {
  return {name.bytes.data(), name.bytes.size()};
}

}  // namespace

PictureDays CountPictureDays(const std::filesystem::path& path, const DateList& list) {
  const std::string shown = Utf8FromPath(path);
  std::FILE* file = OpenFile(path, "rb");
  if (file == nullptr) FailWithSystemError(shown + " cannot be opened", errno);
  std::setvbuf(file, nullptr, _IONBF, 0);  // the reader brings its own buffer
  CatalogueReader reader(std::make_unique<CatalogueFile>(file, shown));

  PictureDays days;
  std::vector<date::sys_days> firsts(list.locations.size());
  std::unordered_map<std::string_view, std::size_t> index;
  // One entry more than there are locations: spans of 3, 0 and 2 days give offsets 0, 3, 3, 5, and
  // `counts` gets 5 numbers.
  days.offsets.push_back(0);
  for (std::size_t i = 0; i < list.locations.size(); ++i) {
    const DateListLocation& location = list.locations[i];
    DayRange span{};
    // A location without a span gets no days, so each of its pictures is counted as outside.
    const std::int64_t length =
        SpanOfPeriods(list.PeriodsOf(location), span) ? span.Days() : std::int64_t{0};
    firsts[i] = span.first;
    days.offsets.push_back(days.offsets.back() + static_cast<std::size_t>(length));
    index.emplace(NameKey(location.name), i);
  }
  days.counts.assign(days.offsets.back(), 0);

  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  LocationName last_name = LocationName::Blank();
  std::size_t last = kNone;
  bool any_read = false;
  std::uint64_t read = 0;
  std::uint64_t unknown = 0;
  std::uint64_t outside = 0;
  std::unordered_set<std::string> unknown_names;
  Progress progress("reading " + shown, "pictures");
  CatalogueRecord record;
  reader.ReadEveryCatalogueRecord(record, [&](const CatalogueRecord& picture) {
    progress.Update(++read);
    // Neighbouring records often share a location, so the index is searched only when the name
    // changes. any_read forces the search for the first record, even if its name is blank like the
    // initial last_name.
    if (!any_read || !(picture.name == last_name)) {
      const auto found = index.find(NameKey(picture.name));
      last = found == index.end() ? kNone : found->second;
      last_name = picture.name;
      any_read = true;
      if (last == kNone) unknown_names.emplace(NameKey(picture.name));
    }
    if (last == kNone) {
      ++unknown;
      return;
    }
    // Tested on the plain numbers, since date::month and date::day keep a single byte and 257
    // would pass as 1. Values out of range are replaced by 1 just to build a date, and the record
    // is dropped below.
    const bool in_range = picture.year >= 1 && picture.year <= 9999 && picture.month >= 1 &&
                          picture.month <= 12 && picture.day >= 1 && picture.day <= 31;
    const date::year_month_day date(
        date::year(in_range ? picture.year : 1),
        date::month(static_cast<unsigned>(in_range ? picture.month : 1)),
        date::day(static_cast<unsigned>(in_range ? picture.day : 1)));
    const std::int64_t offset = (date::sys_days(date) - firsts[last]).count();
    // date.ok() rejects days such as 30 February. For a span of 3 days from 1 May, 3 May has
    // offset 2 and counts; 4 May has 3 and would land in the next location's stretch.
    if (!in_range || !date.ok() || offset < 0 ||
        offset >= static_cast<std::int64_t>(days.offsets[last + 1] - days.offsets[last])) {
      ++outside;
      return;
    }
    ++days.counts[days.offsets[last] + static_cast<std::size_t>(offset)];
  });
  progress.End();
  reader.CloseCatalogue();

  if (unknown > 0) {
    WriteMessage(shown + ": " + std::to_string(unknown) + " pictures of " +
                 std::to_string(unknown_names.size()) +
                 " locations that the date list does not hold are left out of the strips");
  }
  if (outside > 0) {
    WriteMessage(shown + ": " + std::to_string(outside) +
                 " pictures without a calendar date, or outside the days of their location's "
                 "periods, are left out of the strips");
  }
  return days;
}

}  // namespace quill
