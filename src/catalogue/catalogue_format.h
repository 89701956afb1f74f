#pragma once

#include <cstddef>

namespace quill {

// The catalogue: its file name, and its columns, one picture a line,
// counted in bytes from 0: the location's name, the picture's name, the
// year, the month and the day, each field followed by one separator column
// that is never read. The reader (record_fields.h) and quill's writer
// (catalogue_line) both take the layout from here.
inline constexpr const char* kCatalogueFileName = "AllPictures.txt";

inline constexpr std::size_t kNameWidth = 25;
inline constexpr std::size_t kYearWidth = 4;
inline constexpr std::size_t kMonthWidth = 2;
inline constexpr std::size_t kDayWidth = 2;

inline constexpr std::size_t kLocationColumn = 0;
inline constexpr std::size_t kPictureColumn = kLocationColumn + kNameWidth + 1;
inline constexpr std::size_t kYearColumn = kPictureColumn + kNameWidth + 1;
inline constexpr std::size_t kMonthColumn = kYearColumn + kYearWidth + 1;
inline constexpr std::size_t kDayColumn = kMonthColumn + kMonthWidth + 1;

// The columns a full read examines at most (a shorter line reads as if it
// were filled up with blanks to here), and those the survey read examines.
inline constexpr std::size_t kExaminedColumns = kDayColumn + kDayWidth;
inline constexpr std::size_t kSurveyColumns = kYearColumn + kYearWidth;

// Past the date nothing is read. quill writes a picture's time of day
// there, where its source has one: a blank, then hh:mm:ss.
inline constexpr std::size_t kTimeColumn = kExaminedColumns + 1;
inline constexpr std::size_t kTimeWidth = 8;

}  // namespace quill
