// The short way: no readable catalogue, a message, one line of input, the
// end. Nothing is created or changed.

#include <optional>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "season_catalogue.h"

namespace quill::e2e {
namespace {

// earlier_date_list is both setup and expectation: a list that is present is written before the
// run and must be there unchanged after it, and nullopt means there is none before or after.
struct ShortWayCase {
  const char* name;
  std::optional<std::string> earlier_date_list;
  std::string input;
  int status;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name instead of
// its raw bytes.
void PrintTo(const ShortWayCase& test, std::ostream* out) { *out << test.name; }

std::vector<ShortWayCase> ShortWays() {
  return {
      {"EmptyLine", std::nullopt, "\n", 0},
      {"LineOfTextWithAnEarlierDateList", EarlierDateList(), "7\nmore\n", 0},
      {"LastLineWithoutLineFeed", std::nullopt, "x", 0},
      {"EndOfInput", EarlierDateList(), "", 127},
  };
}

class ShortWay : public EndToEndTest, public ::testing::WithParamInterface<ShortWayCase> {};

TEST_P(ShortWay, WithoutCatalogue) {
  const ShortWayCase& run = GetParam();
  if (run.earlier_date_list) WriteDateList(*run.earlier_date_list);
  ExpectRun(Run(run.input), {kBanner + kMissing, run.status, run.earlier_date_list});
}

INSTANTIATE_TEST_SUITE_P(NoCatalogue, ShortWay, ::testing::ValuesIn(ShortWays()), CaseName());

// The file inside the folder shows that the run neither replaces nor empties what stands at the
// catalogue's name.
TEST_F(EndToEndTest, FolderNamedLikeTheCatalogueTakesTheShortWay) {
  folder_.MakeFolder(kCatalogueName);
  folder_.WriteFile(std::string(kCatalogueName) + "/inside.txt", "kept\n");
  WriteDateList(EarlierDateList());
  ExpectRun(Run("\n"), {kBanner + kMissing, 0, EarlierDateList()});
  EXPECT_TRUE(std::filesystem::is_directory(folder_.StatusOf(kCatalogueName)));
  EXPECT_EQ(folder_.ReadFile(std::string(kCatalogueName) + "/inside.txt"), "kept\n");
}

}  // namespace
}  // namespace quill::e2e
