// Any bytes as "AllPictures.txt": the survey pass, the rewind and the filing
// pass through the loops of CatalogueReader that the program runs, every
// record against a plain reading of the same bytes. A fatal end is only ever
// FatalError, on the line and field where the plain reading finds a byte
// that no number field may hold.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/catalogue_source.h"
#include "base/fatal_error.h"
#include "catalogue/catalogue_lines.h"
#include "catalogue/catalogue_reader.h"
#include "catalogue/catalogue_record.h"
#include "fuzz_check.h"
#include "support/reference_catalogue.h"

namespace quill::fuzz {
namespace {

using test_support::ReadReferenceRecord;
using test_support::ReferenceRecord;
using test_support::SplitCatalogueLines;

// Longer than the reader's block, so that a line can outgrow its buffer.
constexpr std::size_t kStretch = CatalogueLines::kBlockSize + 4099;

bool SameText(const NameField& field, const std::string& text) {
  return std::string_view(field.bytes.data(), field.bytes.size()) == text;
}

enum class Pass { kSurvey, kFiling };

// One pass through the loop the program runs (ReadEverySurveyRecord or
// ReadEveryCatalogueRecord) to the end of the catalogue or to the first
// fatal end, checking each record against the plain reading of its line.
void CheckPass(CatalogueReader& reader, const std::vector<std::string_view>& lines, Pass pass) {
  CatalogueRecord record;
  record.name.bytes.fill('?');
  record.year = record.month = record.day = -12345;
  std::size_t taken = 0;
  const auto check = [&](const CatalogueRecord& read) {
    FUZZ_CHECK(&read == &record);
    FUZZ_CHECK(taken < lines.size());
    const ReferenceRecord expected = ReadReferenceRecord(lines[taken]);
    FUZZ_CHECK(expected.year_read);
    FUZZ_CHECK(SameText(read.name, expected.name));
    FUZZ_CHECK(SameText(read.picture, expected.picture));
    FUZZ_CHECK(read.year == expected.year);
    if (pass == Pass::kFiling) {
      FUZZ_CHECK(expected.AllRead());
      FUZZ_CHECK(read.month == expected.month);
      FUZZ_CHECK(read.day == expected.day);
    }
    ++taken;
  };
  try {
    if (pass == Pass::kSurvey) {
      reader.ReadEverySurveyRecord(record, check);
    } else {
      reader.ReadEveryCatalogueRecord(record, check);
    }
  } catch (const FatalError& failure) {
    FUZZ_CHECK(taken < lines.size());
    const ReferenceRecord expected = ReadReferenceRecord(lines[taken]);
    FUZZ_CHECK(pass == Pass::kSurvey ? !expected.year_read : !expected.AllRead());
    const std::string message = failure.what();
    FUZZ_CHECK(message.find("AllPictures.txt") != std::string::npos);
    FUZZ_CHECK(message.find("line " + std::to_string(taken + 1) + ":") != std::string::npos);
    FUZZ_CHECK(reader.LinesTaken() == static_cast<std::int64_t>(taken + 1));
    return;
  }
  FUZZ_CHECK(taken == lines.size());
  FUZZ_CHECK(reader.LinesTaken() == static_cast<std::int64_t>(taken));
  // The end stays the end.
  reader.ReadEverySurveyRecord(record, [](const CatalogueRecord&) { FUZZ_CHECK(false); });
  FUZZ_CHECK(reader.LinesTaken() == static_cast<std::int64_t>(taken));
}

void CheckCatalogue(const std::string& catalogue, std::uint64_t seed) {
  const std::vector<std::string_view> lines = SplitCatalogueLines(catalogue);
  CatalogueReader reader(std::make_unique<ChunkedSource>(catalogue, seed));
  CheckPass(reader, lines, Pass::kSurvey);
  // The program rewinds only after a whole survey; rewinding after a fatal
  // end in the middle of the file must work as well.
  reader.RewindCatalogue();
  FUZZ_CHECK(reader.LinesTaken() == 0);
  CheckPass(reader, lines, Pass::kFiling);
  reader.CloseCatalogue();
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill::fuzz;
  std::string catalogue(reinterpret_cast<const char*>(data), size);
  const std::uint64_t seed = HashBytes(catalogue);
  // One input in eight also runs with a stretch of bytes inserted somewhere,
  // making one line longer than the reader's whole buffer.
  if (seed % 8 == 0) catalogue.insert((seed >> 8) % (size + 1), kStretch, 'x');
  try {
    CheckCatalogue(catalogue, seed);
  } catch (const std::exception& escaped) {
    std::fprintf(stderr, "an exception other than FatalError escaped: %s\n", escaped.what());
    std::abort();
  }
  return 0;
}
