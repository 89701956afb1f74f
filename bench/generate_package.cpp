// Writes a Camtrap DP 1.0 package for the benchmark of quill
// split-deployments: deployments of 40 to 90 days at as many locations, each
// camera taking bursts of pictures on most days; some cameras stop for one
// to three weeks in between, some start late and some stop for good weeks
// before they are collected, so that a threshold of 7 splits many
// deployments and moves many heads and tails. Media are written deployment
// by deployment in time order, with IDs of 36 characters, as Agouti exports
// them; observations are one for each media (naming it) and one for each
// burst (an event, by its time in UTC), as the standard's example has them.
//
// The output depends only on the options: the random numbers come from
// bench/random_numbers.h, never from the standard library's distributions.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "generator_arguments.h"
#include "random_numbers.h"

namespace {

using Random = quill::bench::RandomNumbers;

struct Options {
  std::uint64_t media = 0;
  std::uint32_t deployments = 500;
  std::uint64_t seed = 1;
  std::string output;
};

constexpr const char* kProgram = "generate_package";

[[noreturn]] void Fail(const std::string& message) {
  quill::bench::FailGenerator(kProgram, message);
}

std::uint64_t ParseWhole(std::string_view text, const char* option) {
  return quill::bench::ParseWhole(kProgram, text, option);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help") {
      std::fputs(
          "usage: generate_package --media N --output DIR [--deployments N] [--seed N]\n"
          "  writes DIR/datapackage.json, deployments.csv, media.csv, observations.csv\n",
          stderr);
      std::exit(0);
    }
    if (i + 1 >= argc) Fail(std::string(option) + " needs a value (see --help)");
    const std::string value = argv[++i];
    if (option == "--media") {
      options.media = ParseWhole(value, "--media");
    } else if (option == "--deployments") {
      options.deployments = static_cast<std::uint32_t>(ParseWhole(value, "--deployments"));
    } else if (option == "--seed") {
      options.seed = ParseWhole(value, "--seed");
    } else if (option == "--output") {
      options.output = value;
    } else {
      Fail("unknown option " + std::string(option) + " (see --help)");
    }
  }
  if (options.media == 0 || options.deployments == 0 || options.output.empty()) {
    Fail("--media, --deployments and --output are needed (see --help)");
  }
  return options;
}

// A file written in large blocks.
class Output {
 public:
  explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) Fail(path + ": " + std::strerror(errno));
    buffer_.reserve(kBlock);
  }
  ~Output() {
    Flush();
    if (std::fclose(file_) != 0) Fail(std::string("cannot write: ") + std::strerror(errno));
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  std::string& text() { return buffer_; }
  void EndRow() {
    buffer_ += "\r\n";
    if (buffer_.size() >= kBlock) Flush();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 20;
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      Fail(std::string("cannot write: ") + std::strerror(errno));
    }
    buffer_.clear();
  }
  std::FILE* file_;
  std::string buffer_;
};

// The civil date of a day counted from 1970-01-01 (Howard Hinnant's
// algorithm).
void CivilDate(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto of_era = static_cast<unsigned>(days - era * 146097);
  const unsigned year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const unsigned of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const unsigned shifted = (5 * of_year + 2) / 153;
  day = static_cast<int>(of_year - (153 * shifted + 2) / 5 + 1);
  month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  year = static_cast<int>(year_of_era) + static_cast<int>(era) * 400 + (month <= 2 ? 1 : 0);
}

// "2021-06-01T08:00:00+02:00" at the cameras' +02:00, or "...Z" in UTC,
// of the second `seconds` since 1970-01-01T00:00:00Z.
void AppendTime(std::int64_t seconds, bool utc, std::string& text) {
  const std::int64_t local = seconds + (utc ? 0 : 2 * 3600);
  int year = 0;
  int month = 0;
  int day = 0;
  CivilDate(local / 86400, year, month, day);
  const auto of_day = static_cast<int>(local % 86400);
  char field[64];
  std::snprintf(field, sizeof field, "%04d-%02d-%02dT%02d:%02d:%02d%s", year, month, day,
                of_day / 3600, of_day / 60 % 60, of_day % 60, utc ? "Z" : "+02:00");
  text += field;
}

// A 36-character ID in the form of a UUID.
void AppendId(Random& random, std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::uint64_t high = random.Next();
  const std::uint64_t low = random.Next();
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
    const std::uint64_t word = i < 16 ? high : low;
    text += kHex[(word >> (4 * (i % 16))) & 0xFU];
  }
}

constexpr std::int64_t kFirstDay = 18628;  // 2021-01-01

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  const std::string& folder = options.output;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) Fail(folder + ": " + error.message());
  Random random(options.seed);
  {
    Output descriptor(folder + "/datapackage.json");
    descriptor.text() =
        "{\n  \"name\": \"split-benchmark\",\n  \"profile\": "
        "\"https://raw.githubusercontent.com/tdwg/camtrap-dp/1.0/camtrap-dp-profile.json\",\n"
        "  \"resources\": [\n"
        "    {\"name\": \"deployments\", \"path\": \"deployments.csv\"},\n"
        "    {\"name\": \"media\", \"path\": \"media.csv\"},\n"
        "    {\"name\": \"observations\", \"path\": \"observations.csv\"}\n  ]\n}";
  }
  Output deployments(folder + "/deployments.csv");
  Output media(folder + "/media.csv");
  Output observations(folder + "/observations.csv");
  deployments.text() =
      "deploymentID,locationID,locationName,latitude,longitude,deploymentStart,deploymentEnd,"
      "setupBy,cameraID,cameraModel,deploymentComments";
  deployments.EndRow();
  media.text() =
      "mediaID,deploymentID,captureMethod,timestamp,filePath,filePublic,fileName,fileMediatype,"
      "exifData,favorite,mediaComments";
  media.EndRow();
  observations.text() =
      "observationID,deploymentID,mediaID,eventID,eventStart,eventEnd,observationLevel,"
      "observationType,scientificName,count,classificationMethod,classifiedBy";
  observations.EndRow();

  std::uint64_t made = 0;
  std::uint64_t picture = 0;
  for (std::uint32_t d = 0; d < options.deployments; ++d) {
    const std::uint64_t share =
        options.media / options.deployments + (d < options.media % options.deployments ? 1 : 0);
    const std::int64_t start_day = kFirstDay + static_cast<std::int64_t>(random.Below(250));
    const auto length = static_cast<std::int64_t>(40 + random.Below(51));
    // Where the camera worked: from a late start to an early end, with a
    // stop between.
    const std::int64_t head =
        random.Below(100) < 15 ? 9 + static_cast<std::int64_t>(random.Below(7)) : 0;
    const std::int64_t tail =
        random.Below(100) < 25 ? 10 + static_cast<std::int64_t>(random.Below(16)) : 0;
    const bool stops = random.Below(100) < 40;
    const std::int64_t first_day = start_day + head;
    const std::int64_t last_day = start_day + length - tail;
    const std::int64_t stop_from = first_day + (last_day - first_day) / 3;
    std::int64_t stop_to =
        stops ? stop_from + 8 + static_cast<std::int64_t>(random.Below(14)) : stop_from;
    // A stop that would leave no day to work on is no stop.
    if (stop_to > last_day) stop_to = stop_from;
    std::string deployment_id = "dep-" + std::to_string(d + 1);
    std::string& row = deployments.text();
    row += deployment_id + ",loc-" + std::to_string(d + 1) + ",Station " + std::to_string(d + 1) +
           ",51." + std::to_string(100 + d % 800) + ",4." + std::to_string(100 + d % 700) + ",";
    // From 05:00 on the first day to 21:00 on the last, at +02:00.
    const std::int64_t start_second = start_day * 86400 + 3 * 3600;
    const std::int64_t end_second = (start_day + length) * 86400 + 19 * 3600;
    AppendTime(start_second, false, row);
    row += ',';
    AppendTime(end_second, false, row);
    row += ",Field team,CAM-" + std::to_string(1000 + d) + ",Reconyx-HF2X,";
    deployments.EndRow();

    // The media, in bursts spread evenly over the hours from 06:00 to
    // 20:00 of the days the camera worked, and never outside them: a burst
    // takes the time of the share of the deployment's media made before it,
    // plus a random part of its own share, so the media stay in time order
    // and within the deployment's start and end.
    constexpr std::int64_t kWindowStart = 6 * 3600;
    constexpr std::int64_t kWindow = 14 * 3600 - 20;  // room for a burst of 10
    const std::int64_t active_days = last_day - first_day + 1 - (stop_to - stop_from);
    const std::int64_t active_seconds = active_days * kWindow;
    std::uint64_t left = share;
    while (left > 0) {
      const std::uint64_t burst = std::min<std::uint64_t>(left, 1 + random.Below(10));
      const auto done = share - left;
      const std::int64_t from =
          static_cast<std::int64_t>(static_cast<double>(done) / static_cast<double>(share) *
                                    static_cast<double>(active_seconds));
      const std::int64_t to =
          static_cast<std::int64_t>(static_cast<double>(done + burst) / static_cast<double>(share) *
                                    static_cast<double>(active_seconds));
      const std::int64_t at =
          from + static_cast<std::int64_t>(random.Below(
                     static_cast<std::uint64_t>(std::max<std::int64_t>(to - from, 1))));
      std::int64_t day = first_day + std::min(at, active_seconds - 1) / kWindow;
      if (day >= stop_from) day += stop_to - stop_from;
      const std::int64_t second_of_day = std::min(at, active_seconds - 1) % kWindow;
      // The cameras' clocks are at +02:00.
      const std::int64_t burst_start = day * 86400 - 2 * 3600 + kWindowStart + second_of_day;
      std::string event_id;
      AppendId(random, event_id);
      for (std::uint64_t i = 0; i < burst; ++i) {
        const std::int64_t moment = burst_start + static_cast<std::int64_t>(i);
        std::string media_id;
        AppendId(random, media_id);
        std::string& line = media.text();
        line += media_id;
        line += ',';
        line += deployment_id;
        line += ",activityDetection,";
        AppendTime(moment, false, line);
        line += ",media/";
        line += deployment_id;
        line += "/IMG_" + std::to_string(picture % 10000) + ".JPG,false,IMG_" +
                std::to_string(picture % 10000) + ".JPG,image/jpeg,,,";
        media.EndRow();
        std::string& observed = observations.text();
        observed += media_id + "_1," + deployment_id + "," + media_id + "," + event_id + ",";
        AppendTime(moment, true, observed);
        observed += ',';
        AppendTime(moment, true, observed);
        observed += ",media,animal,Vulpes vulpes,1,human,Field team";
        observations.EndRow();
        ++picture;
      }
      std::string& event = observations.text();
      AppendId(random, event);
      event += "," + deployment_id + ",," + event_id + ",";
      AppendTime(burst_start, true, event);
      event += ',';
      AppendTime(burst_start + static_cast<std::int64_t>(burst) - 1, true, event);
      event += ",event,animal,Vulpes vulpes,1,human,Field team";
      observations.EndRow();
      left -= burst;
      made += burst;
    }
  }
  std::fprintf(stderr, "generate_package: %llu media over %u deployments in %s\n",
               static_cast<unsigned long long>(made), options.deployments, folder.c_str());
  return 0;
}
