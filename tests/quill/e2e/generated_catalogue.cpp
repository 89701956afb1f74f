#include "generated_catalogue.h"

#include <array>
#include <cstdio>
#include <random>
#include <vector>

namespace quill::e2e {
namespace {

constexpr std::array<const char*, 7> kNames = {
    "North gate",     "North Gate", " North gate", "Pond", "Pond 2", "Harbour Lighthouse Easter",
    "Ridge camera 07"};

// Days in each month of 2015 and 2016 (2016 is a leap year).
int DaysIn(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && year % 4 == 0 ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

}  // namespace

std::string GenerateCatalogue(std::uint32_t seed, int pictures) {
  std::mt19937 random(seed);
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };

  // Each location works on some days of a season and is out for the rest.
  struct Camera {
    const char* name;
    std::vector<std::array<int, 3>> days;  // year, month, day
  };
  std::vector<Camera> cameras;
  const int count = between(2, static_cast<int>(kNames.size()));
  for (int c = 0; c < count; ++c) {
    Camera camera{kNames[static_cast<std::size_t>(c)], {}};
    int year = 2015;
    int month = between(1, 12);
    int day = between(1, DaysIn(year, month));
    for (int step = 0; step < 120; ++step) {
      const int pause = chance(8) ? between(8, 40) : between(1, 4);
      day += pause;
      while (day > DaysIn(year, month)) {
        day -= DaysIn(year, month);
        if (++month > 12) {
          month = 1;
          ++year;
        }
      }
      camera.days.push_back({year, month, day});
    }
    cameras.push_back(camera);
  }

  std::string catalogue;
  const char* line_end = chance(50) ? "\r\n" : "\n";
  for (int p = 0; p < pictures; ++p) {
    if (chance(1)) {
      catalogue += line_end;  // an empty line: a blank-named picture of year 0
      continue;
    }
    const Camera& camera = cameras[static_cast<std::size_t>(between(0, count - 1))];
    auto [year, month, day] =
        camera.days[static_cast<std::size_t>(between(0, static_cast<int>(camera.days.size()) - 1))];
    if (month == 2 && day == 1 && chance(50)) {
      month = 1;  // the same day number, another date
      day = 32;
    } else if (day == 1 && month > 1 && chance(30)) {
      day = 0;  // day 0 is the last day of the month before
    }
    if (chance(1)) year = 0;
    const char separator = chance(10) ? '/' : '-';
    char line[96];
    std::snprintf(line, sizeof line, "%-25s %-25s %04d%c%02d%c%02d %02d:%02d:%02d%s", camera.name,
                  ("IMG_" + std::to_string(p) + ".JPG").c_str(), year, separator, month, separator,
                  day, between(0, 23), between(0, 59), between(0, 59), line_end);
    catalogue += line;
  }
  return catalogue;
}

}  // namespace quill::e2e
