// Writes a realistic picture catalogue ("AllPictures.txt" layout) for the
// benchmarks: camera locations that run for a season, with bursts of
// pictures on active days, idle days, and outages of some weeks, so that a
// threshold of 7 cuts every location into several periods. With --format
// record-table it writes the same pictures as a camtrapR record table, a
// CSV file such as R's write.csv saves, for `quill catalogue` to read.
//
// The output depends only on the options: the random numbers come from a
// generator of this file's own, never from the standard library's
// distributions, whose results differ between library implementations.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "generator_arguments.h"
#include "random_numbers.h"

namespace {

enum class Order { kGrouped, kInterleaved, kShuffled };
enum class Format { kCatalogue, kRecordTable };

struct Options {
  std::uint64_t pictures = 0;
  std::uint32_t locations = 500;
  Order order = Order::kGrouped;
  double bursts_per_day = 3.0;
  std::uint32_t season_days = 365;
  double idle_share = 0.25;
  std::uint32_t outages = 2;
  std::uint32_t outage_weeks_min = 2;
  std::uint32_t outage_weeks_max = 6;
  double major_share = 0.0;
  bool crlf = false;
  Format format = Format::kCatalogue;
  std::uint64_t seed = 1;
  std::string output;
};

using Random = quill::bench::RandomNumbers;

// One picture before it becomes a line: its location, its day (days since
// 1 January 2015), its time of day in seconds, and its number on the camera.
struct Picture {
  std::uint32_t location;
  std::uint32_t day;
  std::uint32_t second;
  std::uint32_t number;
};

constexpr const char* kProgram = "generate_catalogue";

[[noreturn]] void Fail(const std::string& message) {
  quill::bench::FailGenerator(kProgram, message);
}

void PrintUsage() {
  std::fputs(
      "usage: generate_catalogue --pictures N --output FILE [options]\n"
      "  --locations N           camera locations (default 500)\n"
      "  --order KIND            grouped (location by location, each in date order),\n"
      "                          interleaved (all locations in time order), or\n"
      "                          shuffled (random order); default grouped\n"
      "  --bursts-per-day X      mean bursts of pictures on an active day (default 3)\n"
      "  --season-days N         days from a location's first to its last day (default 365)\n"
      "  --idle-share X          share of the season's days without pictures (default 0.25)\n"
      "  --outages N             outages per location (default 2)\n"
      "  --outage-weeks MIN-MAX  length of an outage in weeks (default 2-6)\n"
      "  --major-share X         share of all pictures held by the first location\n"
      "                          (default 0: shares vary at random around the mean)\n"
      "  --crlf                  end lines with CR LF instead of LF\n"
      "  --format KIND           catalogue (AllPictures.txt, the default) or\n"
      "                          record-table (a camtrapR record table, CSV)\n"
      "  --seed N                seed of the random numbers (default 1)\n",
      stderr);
}

std::uint64_t ParseWhole(std::string_view text, const char* option) {
  return quill::bench::ParseWhole(kProgram, text, option);
}

double ParseReal(const std::string& text, const char* option) {
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end == text.c_str() || *end != '\0' || value < 0) {
    Fail(std::string(option) + " needs a number of at least 0");
  }
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  bool have_pictures = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--crlf") {
      options.crlf = true;
      continue;
    }
    if (option == "--help") {
      PrintUsage();
      std::exit(0);
    }
    if (i + 1 >= argc) Fail(std::string(option) + " needs a value (see --help)");
    const std::string value = argv[++i];
    if (option == "--pictures") {
      options.pictures = ParseWhole(value, "--pictures");
      have_pictures = true;
    } else if (option == "--locations") {
      options.locations = static_cast<std::uint32_t>(ParseWhole(value, "--locations"));
    } else if (option == "--order") {
      if (value == "grouped") {
        options.order = Order::kGrouped;
      } else if (value == "interleaved") {
        options.order = Order::kInterleaved;
      } else if (value == "shuffled") {
        options.order = Order::kShuffled;
      } else {
        Fail("--order is grouped, interleaved or shuffled");
      }
    } else if (option == "--bursts-per-day") {
      options.bursts_per_day = ParseReal(value, "--bursts-per-day");
    } else if (option == "--season-days") {
      options.season_days = static_cast<std::uint32_t>(ParseWhole(value, "--season-days"));
    } else if (option == "--idle-share") {
      options.idle_share = ParseReal(value, "--idle-share");
    } else if (option == "--outages") {
      options.outages = static_cast<std::uint32_t>(ParseWhole(value, "--outages"));
    } else if (option == "--outage-weeks") {
      const std::size_t dash = value.find('-');
      if (dash == std::string::npos) Fail("--outage-weeks is MIN-MAX");
      options.outage_weeks_min = static_cast<std::uint32_t>(
          ParseWhole(std::string_view(value).substr(0, dash), "--outage-weeks"));
      options.outage_weeks_max = static_cast<std::uint32_t>(
          ParseWhole(std::string_view(value).substr(dash + 1), "--outage-weeks"));
    } else if (option == "--major-share") {
      options.major_share = ParseReal(value, "--major-share");
    } else if (option == "--format") {
      if (value == "catalogue") {
        options.format = Format::kCatalogue;
      } else if (value == "record-table") {
        options.format = Format::kRecordTable;
      } else {
        Fail("--format is catalogue or record-table");
      }
    } else if (option == "--seed") {
      options.seed = ParseWhole(value, "--seed");
    } else if (option == "--output") {
      options.output = value;
    } else {
      Fail("unknown option " + std::string(option) + " (see --help)");
    }
  }
  if (!have_pictures || options.output.empty()) {
    PrintUsage();
    std::exit(2);
  }
  if (options.locations == 0) Fail("--locations must be at least 1");
  if (options.pictures > 2000000000) Fail("--pictures must be at most 2000000000");
  if (options.season_days == 0) Fail("--season-days must be at least 1");
  if (options.idle_share >= 1) Fail("--idle-share must be below 1");
  if (options.major_share > 1) Fail("--major-share must be at most 1");
  if (options.outage_weeks_min > options.outage_weeks_max) Fail("--outage-weeks MIN > MAX");
  return options;
}

// Blank-padded 25-byte location names, all different: a place, a feature of
// it and a camera number.
std::string LocationName(std::uint32_t index) {
  static constexpr const char* kPlaces[] = {
      "Alder",  "Badger", "Birch", "Bracken", "Cedar", "Crow",   "Elm",    "Fern",
      "Fox",    "Hazel",  "Heron", "Holly",   "Larch", "Marsh",  "Moss",   "Oak",
      "Otter",  "Pine",   "Raven", "Reed",    "Rowan", "Sedge",  "Stag",   "Thorn",
      "Willow", "Wren",   "Yew",   "Kestrel", "Lynx",  "Beaver", "Marten", "Vole"};
  static constexpr const char* kFeatures[] = {"brook", "ford",  "gate",   "glade", "hill",
                                              "pond",  "ridge", "spring", "trail", "wood"};
  constexpr std::uint32_t kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];
  constexpr std::uint32_t kFeatureCount = sizeof kFeatures / sizeof kFeatures[0];
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %04u", kPlaces[index % kPlaceCount],
                kFeatures[(index / kPlaceCount) % kFeatureCount], index + 1);
  std::string name(text);
  name.resize(25, ' ');
  return name;
}

// Pictures per location: the first location takes the major share when one
// is given; the others share the rest with weights from 0.5 to 1.5.
std::vector<std::uint64_t> SharePictures(const Options& options, Random& random) {
  const std::uint32_t l = options.locations;
  std::vector<std::uint64_t> counts(l, 0);
  std::uint64_t rest = options.pictures;
  std::uint32_t first_shared = 0;
  if (options.major_share > 0) {
    counts[0] =
        static_cast<std::uint64_t>(static_cast<double>(options.pictures) * options.major_share);
    if (l == 1) counts[0] = options.pictures;
    rest -= counts[0];
    first_shared = 1;
  }
  std::vector<double> weights(l, 0);
  double total = 0;
  for (std::uint32_t i = first_shared; i < l; ++i) {
    weights[i] = 0.5 + random.Unit();
    total += weights[i];
  }
  double cumulative = 0;
  std::uint64_t given = 0;
  for (std::uint32_t i = first_shared; i < l; ++i) {
    cumulative += weights[i];
    const auto upto =
        i + 1 == l ? rest
                   : static_cast<std::uint64_t>(static_cast<double>(rest) * (cumulative / total));
    counts[i] = upto - given;
    given = upto;
  }
  return counts;
}

// The days of one location's season on which its camera takes pictures,
// in ascending order.
std::vector<std::uint32_t> ActiveDays(const Options& options, Random& random) {
  const std::uint32_t first_day = static_cast<std::uint32_t>(random.Below(3 * 365));
  const std::uint32_t span = options.season_days;
  std::vector<bool> working(span, true);
  for (std::uint32_t k = 0; k < options.outages && span > 2; ++k) {
    const std::uint64_t weeks =
        options.outage_weeks_min +
        random.Below(options.outage_weeks_max - options.outage_weeks_min + 1);
    const std::uint64_t length = weeks * 7;
    const std::uint64_t start = 1 + random.Below(span - 1);
    for (std::uint64_t d = start; d < start + length && d + 1 < span; ++d) working[d] = false;
  }
  std::vector<std::uint32_t> days;
  for (std::uint32_t d = 0; d < span; ++d) {
    if (!working[d]) continue;
    if (d != 0 && d + 1 != span && random.Unit() < options.idle_share) continue;
    days.push_back(first_day + d);
  }
  return days;
}

// Adds one location's pictures in time order: each picture goes to an
// active day at random; a day's pictures come in bursts at random times,
// a few seconds apart within a burst.
void AddLocationPictures(const Options& options, std::uint32_t location, std::uint64_t count,
                         Random& random, std::vector<Picture>& pictures) {
  if (count == 0) return;
  const std::vector<std::uint32_t> days = ActiveDays(options, random);
  std::vector<std::uint32_t> per_day(days.size(), 0);
  for (std::uint64_t i = 0; i < count; ++i) ++per_day[random.Below(days.size())];
  std::uint32_t number = static_cast<std::uint32_t>(random.Below(9999));
  std::vector<std::uint32_t> burst_starts;
  for (std::size_t d = 0; d < days.size(); ++d) {
    const std::uint32_t on_day = per_day[d];
    if (on_day == 0) continue;
    const auto most_bursts = static_cast<std::uint64_t>(2 * options.bursts_per_day);
    const std::uint64_t bursts =
        std::min<std::uint64_t>(on_day, 1 + (most_bursts > 1 ? random.Below(most_bursts) : 0));
    burst_starts.clear();
    for (std::uint64_t b = 0; b < bursts; ++b) {
      burst_starts.push_back(static_cast<std::uint32_t>(random.Below(86400)));
    }
    std::sort(burst_starts.begin(), burst_starts.end());
    std::uint32_t second = 0;
    for (std::uint32_t i = 0; i < on_day; ++i) {
      const std::uint64_t burst = static_cast<std::uint64_t>(i) * bursts / on_day;
      const bool burst_begins =
          i == 0 || burst != static_cast<std::uint64_t>(i - 1) * bursts / on_day;
      if (burst_begins) {
        second = std::max(second, burst_starts[burst]);
      } else {
        second += 1 + static_cast<std::uint32_t>(random.Below(3));
      }
      number = number % 9999 + 1;
      pictures.push_back(
          Picture{location, days[d], std::min<std::uint32_t>(second, 86399), number});
    }
  }
}

// Year, month and day of a day counted from 1 January 2015 (day 0), in the
// Gregorian calendar.
struct CivilDay {
  int year;
  int month;
  int day;
};

CivilDay CivilDate(std::uint32_t day) {
  // Days since 1 March of year 0, so that a leap day ends its year; 1 January
  // 2015 is day 16436 after 1 January 1970, which is day 719468 after that.
  const long z = static_cast<long>(day) + 16436 + 719468;
  const long era = z / 146097;
  const long of_era = z - era * 146097;
  const long year_of_era = (of_era - of_era / 1460 + of_era / 36524 - of_era / 146096) / 365;
  const long day_of_year = of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const long mp = (5 * day_of_year + 2) / 153;
  const auto day_of_month = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(era * 400 + year_of_era + (month <= 2 ? 1 : 0)), month, day_of_month};
}

class LineWriter {
 public:
  explicit LineWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) Fail("cannot create " + path + ": " + std::strerror(errno));
    buffer_.reserve(kBufferSize + 256);
  }
  ~LineWriter() {
    if (file_ != nullptr) std::fclose(file_);
  }
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void Append(const char* bytes, std::size_t size) {
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    if (buffer_.size() >= kBufferSize) Flush();
  }
  void Finish() {
    Flush();
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0)
      Fail(std::string("cannot write the catalogue: ") + std::strerror(errno));
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 20;
  void Flush() {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      Fail(std::string("cannot write the catalogue: ") + std::strerror(errno));
    }
    buffer_.clear();
  }
  std::FILE* file_;
  std::vector<char> buffer_;
};

void WriteCatalogue(const Options& options, const std::vector<Picture>& pictures) {
  std::vector<std::string> names(options.locations);
  for (std::uint32_t l = 0; l < options.locations; ++l) names[l] = LocationName(l);
  LineWriter writer(options.output);
  const char* line_end = options.crlf ? "\r\n" : "\n";
  char line[128];
  for (const Picture& picture : pictures) {
    const auto [year, month, day] = CivilDate(picture.day);
    const int length = std::snprintf(
        line, sizeof line, "%s IMG_%04u.JPG              %04d-%02d-%02d %02u:%02u:%02u%s",
        names[picture.location].c_str(), picture.number, year, month, day, picture.second / 3600,
        picture.second / 60 % 60, picture.second % 60, line_end);
    writer.Append(line, static_cast<std::size_t>(length));
  }
  writer.Finish();
}

// The same pictures as a camtrapR record table: the station (the location's
// name without its blanks), a species, the date and time in recordTable's
// columns, the time since the station's first record of the species (here
// simply the time of day), the image's folder and the name camtrapR gives
// a renamed image. Texts are quoted and numbers not, as write.csv does.
void WriteRecordTable(const Options& options, const std::vector<Picture>& pictures) {
  static constexpr const char* kSpecies[] = {"Red fox",     "Roe deer", "Badger",       "Wild boar",
                                             "Pine marten", "Hare",     "Red squirrel", "Wolf"};
  constexpr std::uint32_t kSpeciesCount = sizeof kSpecies / sizeof kSpecies[0];
  std::vector<std::string> stations(options.locations);
  for (std::uint32_t l = 0; l < options.locations; ++l) {
    std::string name = LocationName(l);
    name.erase(name.find_last_not_of(' ') + 1);
    stations[l] = name;
  }
  LineWriter writer(options.output);
  const char* line_end = options.crlf ? "\r\n" : "\n";
  const std::string header =
      std::string(
          "\"Station\",\"Species\",\"DateTimeOriginal\",\"Date\",\"Time\",\"delta.time.secs\","
          "\"delta.time.mins\",\"delta.time.hours\",\"delta.time.days\",\"Directory\","
          "\"FileName\"") +
      line_end;
  writer.Append(header.data(), header.size());
  char line[512];
  for (const Picture& picture : pictures) {
    const auto [year, month, day] = CivilDate(picture.day);
    const char* station = stations[picture.location].c_str();
    const char* species = kSpecies[picture.number % kSpeciesCount];
    const std::uint32_t hour = picture.second / 3600;
    const std::uint32_t minute = picture.second / 60 % 60;
    const std::uint32_t second = picture.second % 60;
    const int length = std::snprintf(
        line, sizeof line,
        "\"%s\",\"%s\",\"%04d-%02d-%02d %02u:%02u:%02u\",\"%04d-%02d-%02d\",\"%02u:%02u:%02u\","
        "%u,%.1f,%.2f,%.3f,\"D:/camera "
        "traps/%s/%s\",\"%s__%04d-%02d-%02d__%02u-%02u-%02u(%u).JPG\"%s",
        station, species, year, month, day, hour, minute, second, year, month, day, hour, minute,
        second, picture.second, picture.second / 60.0, picture.second / 3600.0,
        picture.second / 86400.0, station, species, station, year, month, day, hour, minute, second,
        picture.number % 3 + 1, line_end);
    writer.Append(line, static_cast<std::size_t>(length));
  }
  writer.Finish();
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  Random random(options.seed);
  const std::vector<std::uint64_t> counts = SharePictures(options, random);
  std::vector<Picture> pictures;
  pictures.reserve(options.pictures);
  for (std::uint32_t l = 0; l < options.locations; ++l) {
    AddLocationPictures(options, l, counts[l], random, pictures);
  }
  switch (options.order) {
    case Order::kGrouped:
      break;  // already location by location, each in time order
    case Order::kInterleaved:
      std::stable_sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        return a.day != b.day ? a.day < b.day : a.second < b.second;
      });
      break;
    case Order::kShuffled:
      for (std::size_t i = pictures.size(); i > 1; --i) {
        std::swap(pictures[i - 1], pictures[random.Below(i)]);
      }
      break;
  }
  if (options.format == Format::kRecordTable) {
    WriteRecordTable(options, pictures);
  } else {
    WriteCatalogue(options, pictures);
  }
  return 0;
}
