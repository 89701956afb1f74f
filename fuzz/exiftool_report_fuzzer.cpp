// Any bytes as ExifTool's JSON output, read by ExifToolReportReader as it
// streams in, handed over in pieces of varying size, against the JSON
// library's reading of the same bytes whole: the reader takes the output
// exactly when it is white space alone, or an array of objects each with a
// SourceFile that is not empty; then it hands over one report for each
// object, in order, with the SourceFile, the Error and each date tag as the
// object holds them (a string as it is, any other value as JSON text of the
// same value). The output begins with the array: a byte-order mark, which
// the library would pass over, is refused. Otherwise it throws FatalError "ExifTool's output cannot
// be read (near byte N): ..." with N inside the output, and nothing else.

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "fuzz_check.h"
#include "quill/photos/exiftool_report.h"
#include "quill/photos/media_date_choice.h"

namespace quill::fuzz {
namespace {

using nlohmann::json;

bool IsWhiteSpace(std::string_view bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The reports the output holds, read whole by the JSON library; nothing
// when it is no such output.
std::optional<std::vector<json>> ReadWhole(std::string_view bytes) {
  if (IsWhiteSpace(bytes)) return std::vector<json>();
  // The library takes a NUL byte for the end of its input; JSON holds none.
  if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
  // The library would pass over a byte-order mark; ExifTool writes none.
  if (bytes[bytes.find_first_not_of(" \t\r\n")] != '[') return std::nullopt;
  json document = json::parse(bytes, nullptr, false);
  if (document.is_discarded() || !document.is_array()) return std::nullopt;
  std::vector<json> objects;
  for (json& object : document) {
    if (!object.is_object()) return std::nullopt;
    const auto source = object.find("SourceFile");
    if (source == object.end() ||
        (source->is_string() && source->get_ref<const std::string&>().empty())) {
      return std::nullopt;
    }
    objects.push_back(std::move(object));
  }
  return objects;
}

// A field of a report against the value the object holds for it.
void CheckField(const std::string& field, const json& object, std::string_view key) {
  const auto value = object.find(key);
  if (value == object.end()) {
    FUZZ_CHECK(field.empty());
  } else if (value->is_string()) {
    FUZZ_CHECK(field == value->get_ref<const std::string&>());
  } else {
    FUZZ_CHECK(json::parse(field, nullptr, false) == *value);
  }
}

void CheckReading(std::string_view bytes) {
  const std::optional<std::vector<json>> expected = ReadWhole(bytes);
  std::vector<ExifToolReport> reports;
  ExifToolReportReader reader(
      [&reports](const ExifToolReport& report) { reports.push_back(report); });
  Sequence sizes(HashBytes(bytes));
  std::string piece(4096, '\0');
  std::size_t offset = 0;
  try {
    for (;;) {
      const std::size_t got = TakeChunk(bytes, offset, sizes, piece.data(), piece.size());
      if (got == 0) break;
      reader.Read(std::string_view(piece.data(), got));
    }
    reader.Finish();
  } catch (const FatalError& failure) {
    FUZZ_CHECK(!expected.has_value());
    const std::string_view message = failure.what();
    constexpr std::string_view kStart = "ExifTool's output cannot be read (near byte ";
    FUZZ_CHECK(message.starts_with(kStart));
    const std::size_t near = std::strtoull(message.data() + kStart.size(), nullptr, 10);
    FUZZ_CHECK(near >= 1 && near <= bytes.size() + 1);
    return;
  }
  FUZZ_CHECK(expected.has_value());
  FUZZ_CHECK(reports.size() == expected->size());
  FUZZ_CHECK(reader.reports() == reports.size());
  for (std::size_t i = 0; i < reports.size(); ++i) {
    const json& object = (*expected)[i];
    CheckField(reports[i].source_file, object, "SourceFile");
    CheckField(reports[i].error, object, "Error");
    for (std::size_t tag = 0; tag < kMediaDateTags.size(); ++tag) {
      CheckField(reports[i].dates[tag], object, kMediaDateTags[tag]);
    }
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quill::fuzz::RunWithoutEscapes([bytes] { quill::fuzz::CheckReading(bytes); });
  return 0;
}
