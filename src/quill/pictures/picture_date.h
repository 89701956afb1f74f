#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

namespace quill {

// The day a picture was taken, with its time of day where the source gives
// one, packed into one integer. The integers order pictures as the
// catalogue lists them: by date; on one day, a picture without a time
// before those with one; then by time. Only real dates of the years 1 to
// 9999 are packed (the readers below check them).
class PictureDate {
 public:
  PictureDate() = default;
  static PictureDate OfDay(int year, int month, int day);
  static PictureDate OfMoment(int year, int month, int day, int hour, int minute, int second);
  // The date whose key() is `key`.
  static PictureDate FromKey(std::uint64_t key) {
    PictureDate date;
    date.key_ = key;
    return date;
  }

  int year() const { return static_cast<int>(key_ >> kYearShift); }
  int month() const { return Part(kMonthShift, 4); }
  int day() const { return Part(kDayShift, 5); }
  bool has_time() const { return Part(kTimeFlagShift, 1) != 0; }
  int hour() const { return Part(kHourShift, 5); }
  int minute() const { return Part(kMinuteShift, 6); }
  int second() const { return Part(0, 6); }
  std::uint64_t key() const { return key_; }

 private:
  static constexpr int kMinuteShift = 6;
  static constexpr int kHourShift = 12;
  static constexpr int kTimeFlagShift = 17;
  static constexpr int kDayShift = 18;
  static constexpr int kMonthShift = 23;
  static constexpr int kYearShift = 27;

  int Part(int shift, int bits) const {
    return static_cast<int>((key_ >> shift) & ((std::uint64_t{1} << bits) - 1));
  }

  std::uint64_t key_ = 0;
};

// What reading a date from a source gave: a date, or why there is none.
enum class DateVerdict : std::uint8_t {
  kDated,
  kMissing,         // no date at all: an empty field (or R's NA), no date tag
  kUnreadable,      // not in the form the source writes
  kImpossible,      // no real day or time of day, such as 2019-02-30 or 25:00
  kYearOutOfRange,  // a year below 1 or above 9999
  kUnsetClock,      // 0000:00:00, as a camera whose clock was never set writes
};

// The zone a time of day was written with.
enum class WrittenZone : std::uint8_t {
  kNone,    // none: the time of the camera's clock
  kUtc,     // Z, UTC
  kOffset,  // an offset from UTC (+02:00, -0500, +00:00), offset_minutes
};

struct DateReading {
  DateVerdict verdict = DateVerdict::kMissing;
  PictureDate date;
  WrittenZone zone = WrittenZone::kNone;
  std::int16_t offset_minutes = 0;  // east of UTC, for WrittenZone::kOffset
};

// Why `text` gave no date, for a message: "'2019-02-30' is no real date or
// time of day". `form` says how a date must be written ("YYYY-MM-DD").
std::string DescribeDateProblem(DateVerdict verdict, std::string_view text, std::string_view form);

// The fixed forms of the sources, read by hand (the form of the date
// library's parse is far slower, and a table of millions of rows spends
// most of its time there; bench/catalogue_benchmarks.cpp measures both).
// Blanks around the text are passed over. A time may carry fractions of a
// second, which are passed over, and a zone (Z, +02:00, -0500, +01), which
// the reading gives beside the date and time as written: these stay as they
// are written (LocalTimes converts them where --utc-offset asks).

// ISO 8601 as tables write it: YYYY-MM-DD, optionally followed by T or
// blanks and hh:mm or hh:mm:ss.
inline constexpr std::string_view kIsoForm = "YYYY-MM-DD hh:mm:ss";
DateReading ReadIsoDate(std::string_view text);

// EXIF, as ExifTool reports it: YYYY:MM:DD hh:mm:ss. 0000:00:00 00:00:00 is
// the unset clock.
inline constexpr std::string_view kExifForm = "YYYY:MM:DD hh:mm:ss";
DateReading ReadExifDate(std::string_view text);

// A date as DD-Mon-YYYY (05-Apr-2011, English month names in any case; the
// day may have one digit) or YYYY-MM-DD, with its time of day (hh:mm:ss, or
// empty) in a second field, as older Timelapse exports write them.
inline constexpr std::string_view kDayMonthForm = "DD-Mon-YYYY";
DateReading ReadDayMonthDate(std::string_view date, std::string_view time);

// A date in a form given as a strftime-style format (--date-format), read
// with the date library's parse; a time of day in the form of ReadIsoDate
// may follow when the format holds none. A zone is read by %z (+hhmm) or
// %Ez (+hh:mm) in the format, or in the form of ReadIsoDate after a time.
// Reused for every row: nothing is allocated per reading.
class DateFormat {
 public:
  // Throws UsageError when `format` names no year, month and day.
  explicit DateFormat(std::string format);
  // The same, without the hand-read forms that stand in for the library's
  // parse where a format is one of the fixed forms above: for tests that
  // compare the two.
  static DateFormat LibraryOnly(std::string format);
  DateFormat(const DateFormat&) = delete;
  DateFormat& operator=(const DateFormat&) = delete;

  DateReading Read(std::string_view text);
  const std::string& format() const { return format_; }

 private:
  // The text of a reading, as an input stream for the library.
  class TextBuffer : public std::streambuf {
   public:
    void Reset(std::string_view text);
    std::size_t consumed() const;
  };
  enum class HandForm : std::uint8_t { kNone, kDate, kDateAndTime };

  DateFormat(std::string format, bool by_hand);
  DateReading ReadWithLibrary(std::string_view text);

  std::string format_;
  HandForm hand_form_ = HandForm::kNone;
  bool reads_zone_ = false;  // the format holds %z
  TextBuffer buffer_;
  std::istream stream_{&buffer_};
};

}  // namespace quill
