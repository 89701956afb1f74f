/*
 * Builds, byte for byte, the text that the end-to-end tests feed to the program and expect back
 * from it. Names and picture fields go through one padding helper that refuses overlong text,
 * numbers through one snprintf wrapper, and the larger builders join these pieces with the
 * constants of the header.
 */
#include "run_text.h"

#include <cstdio>
#include <stdexcept>

namespace quill::e2e {
namespace {

constexpr std::size_t kTextWidth = 25;

std::string PadTo25(std::string_view text) {
  // resize below would silently cut a longer text, so it is refused first. Exactly 25 bytes, as in
  // "Harbour Lighthouse Easter", passes and gets no blanks.
  if (text.size() > kTextWidth) throw std::invalid_argument("a text field holds 25 bytes");
  std::string field(text);
  field.resize(kTextWidth, ' ');
  return field;
}

template <typename... Values>
std::string Printed(const char* layout, Values... values) {
  char line[128];
  // snprintf returns the length the whole text needs, even when it cuts it, so a layout must stay
  // below 128 bytes. The longest count line takes 64.
  const int length = std::snprintf(line, sizeof line, layout, values...);
  return std::string(line, static_cast<std::size_t>(length));
}

}  // namespace

std::string Picture(std::string_view name, std::string_view picture,
                    std::string_view from_column_53, std::string_view line_end) {
  return PadTo25(name) + ' ' + PadTo25(picture) + ' ' + std::string(from_column_53) +
         std::string(line_end);
}

std::string WithCrLf(std::string_view text) {
  std::string converted;
  for (const char c : text) {
    // A CR already in the text is kept, so converting twice would give CR CR LF.
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

std::string Counts(int location_runs, int pictures, int longest_run) {
  return Printed(" There are  %12d  locations\r\n", location_runs) +
         Printed(" Number of pictures =  %12d\r\n", pictures) +
         Printed(" The maximum number of pictures at a location is  %12d\r\n", longest_run) +
         "\r\n";
}

std::string UpToQuestion(int location_runs, int pictures, int longest_run) {
  return std::string(kBanner) + Counts(location_runs, pictures, longest_run) +
         std::string(kQuestion);
}

std::string Header(std::string_view name) { return PadTo25(name) + " 000000 0000000 0000\r\n"; }

std::string PeriodCount(int count) { return Printed("%3d\r\n", count); }

std::string Period(int start_year, int start_month, int start_day, int stop_year, int stop_month,
                   int stop_day) {
  return Printed("%4d %2d %2d %4d %2d %2d\r\n", start_year, start_month, start_day, stop_year,
                 stop_month, stop_day);
}

}  // namespace quill::e2e
