// Writes a folder tree of small JPEGs for the photos benchmark: one folder
// per station ("Station 01", ...), the pictures shared out evenly among
// them, each with an EXIF block that holds its own date (DateTimeOriginal
// and CreateDate, a camera's make and model). The EXIF block is written
// here byte by byte, far faster than ExifTool sets dates. Picture i (from
// 0, station by station) is taken 97 * i seconds after 2019-01-01 00:00:00,
// so every date is distinct and each station's run in the order of the walk.
//
//   generate_photos --pictures 20000 --folders 50 --output DIR

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "generator_arguments.h"
#include "support/camera_files.h"

namespace {

struct Options {
  std::uint64_t pictures = 20000;
  std::uint64_t folders = 50;
  std::filesystem::path output;
};

constexpr const char* kProgram = "generate_photos";

[[noreturn]] void Fail(const std::string& message) {
  quill::bench::FailGenerator(kProgram, message);
}

std::uint64_t NumberOf(std::string_view option, const std::string& value) {
  char* end = nullptr;
  const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
  if (value.empty() || *end != '\0' || number == 0) {
    Fail(std::string(option) + " takes a whole number above 0, not '" + value + "'");
  }
  return number;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      std::puts(
          "generate_photos --pictures N (20000) --folders N (50) --output DIR\n"
          "Writes DIR/Station 01/IMG_00001.JPG ...: small JPEGs, each with its own date.");
      std::exit(0);
    }
    if (i + 1 >= argc) Fail(std::string(option) + " needs a value (see --help)");
    const std::string value = argv[++i];
    if (option == "--pictures") {
      options.pictures = NumberOf(option, value);
    } else if (option == "--folders") {
      options.folders = NumberOf(option, value);
    } else if (option == "--output") {
      options.output = value;
    } else {
      Fail("unknown option " + std::string(option) + " (see --help)");
    }
  }
  if (options.output.empty()) Fail("--output DIR is needed");
  if (options.folders > 99) Fail("--folders takes at most 99");
  return options;
}

// "2019:01:01 00:00:00" and `seconds` on, in EXIF's form.
std::string ExifDate(std::uint64_t seconds) {
  // Days to a civil date (Howard Hinnant's algorithm), from 2019-01-01.
  const auto days = static_cast<std::int64_t>(seconds / 86400) + 17897;  // 2019-01-01
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
  const std::int64_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  const std::uint64_t time = seconds % 86400;
  char text[64];
  std::snprintf(text, sizeof text, "%04lld:%02lld:%02lld %02llu:%02llu:%02llu",
                static_cast<long long>(year), static_cast<long long>(month),
                static_cast<long long>(day), static_cast<unsigned long long>(time / 3600),
                static_cast<unsigned long long>(time / 60 % 60),
                static_cast<unsigned long long>(time % 60));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  std::error_code error;
  std::filesystem::remove_all(options.output, error);
  quill::test_support::ExifFields fields;
  fields.make = "Bushnell";
  fields.model = "Trophy Cam HD";
  for (std::uint64_t picture = 0; picture < options.pictures; ++picture) {
    const std::uint64_t folder = picture * options.folders / options.pictures;
    char station[16];
    std::snprintf(station, sizeof station, "Station %02llu",
                  static_cast<unsigned long long>(folder + 1));
    const std::filesystem::path folder_path = options.output / station;
    if (picture == 0 || folder != (picture - 1) * options.folders / options.pictures) {
      std::filesystem::create_directories(folder_path, error);
      if (error) Fail(folder_path.string() + " cannot be made: " + error.message());
    }
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%05llu.JPG",
                  static_cast<unsigned long long>(picture + 1));
    fields.date_time_original = ExifDate(97 * picture);
    fields.create_date = fields.date_time_original;
    const std::string bytes = quill::test_support::ExifJpeg(fields);
    const std::filesystem::path path = folder_path / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
      Fail(path.string() + " cannot be written");
    }
  }
  return 0;
}
