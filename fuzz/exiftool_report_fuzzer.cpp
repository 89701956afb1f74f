// Any bytes as ExifTool's JSON output, read by ExifToolReportReader once in
// one piece and once in pieces of varying size, as the pipe hands them out:
// both readings must give the same reports, or fail with the same message,
// and nothing but FatalError may be thrown. Where the JSON library reads the
// whole bytes as an array of objects that each name their file in a plain
// "SourceFile", the reader must give one report for each, with that file;
// where it gives reports, the bytes must be such an array, of as many
// (bytes with a NUL in them are left to the first check).

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/fatal_error.h"
#include "fuzz_check.h"
#include "quill/photos/exiftool_report.h"

namespace quill::fuzz {
namespace {

struct Reading {
  std::vector<std::string> files;  // each report's file, then its error and dates
  std::optional<std::string> failure;
};

Reading ReadReports(std::string_view bytes, Sequence* sizes) {
  Reading reading;
  ExifToolReportReader reader([&reading](const ExifToolReport& report) {
    std::string line = report.source_file + "\n" + report.error;
    for (std::size_t tag = 0; tag < report.dates.size(); ++tag) {
      line += "\n" + report.groups[tag] + "\n" + report.dates[tag];
    }
    reading.files.push_back(line);
  });
  try {
    if (sizes == nullptr) {
      reader.Read(bytes);
    } else {
      std::string piece(4096, '\0');
      std::size_t offset = 0;
      while (const std::size_t got = TakeChunk(bytes, offset, *sizes, piece.data(), piece.size())) {
        reader.Read(std::string_view(piece.data(), got));
      }
    }
    reader.Finish();
    FUZZ_CHECK(reader.reports() == reading.files.size());
  } catch (const FatalError& failure) {
    reading.failure = failure.what();
  }
  return reading;
}

// The file each object names in a plain "SourceFile" (the only key that
// ends so), where the bytes are an array of objects that all do.
std::optional<std::vector<std::string>> PlainFiles(const nlohmann::json& document) {
  if (!document.is_array()) return std::nullopt;
  std::vector<std::string> files;
  for (const nlohmann::json& object : document) {
    if (!object.is_object()) return std::nullopt;
    int named = 0;
    for (const auto& [key, value] : object.items()) {
      const std::size_t colon = key.find(':');
      if ((colon == std::string::npos ? key : key.substr(colon + 1)) == "SourceFile") ++named;
    }
    const auto file = object.find("SourceFile");
    if (named != 1 || file == object.end() || !file->is_string() ||
        file->get<std::string>().empty()) {
      return std::nullopt;
    }
    files.push_back(file->get<std::string>());
  }
  return files;
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill::fuzz;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Reading whole = ReadReports(bytes, nullptr);
  Sequence sizes(HashBytes(bytes));
  const Reading pieces = ReadReports(bytes, &sizes);
  FUZZ_CHECK(pieces.failure == whole.failure);
  FUZZ_CHECK(pieces.files == whole.files);

  // The library's whole reading takes a NUL byte for the end of the input;
  // the reader refuses one after the array.
  if (bytes.find('\0') != std::string_view::npos) return 0;
  const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
  const bool blank = bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
  if (!whole.failure && !blank) {
    FUZZ_CHECK(!document.is_discarded() && document.is_array());
    FUZZ_CHECK(document.size() == whole.files.size());
  }
  if (!document.is_discarded()) {
    if (const auto files = PlainFiles(document)) {
      FUZZ_CHECK(!whole.failure);
      FUZZ_CHECK(files->size() == whole.files.size());
      for (std::size_t at = 0; at < files->size(); ++at) {
        FUZZ_CHECK(whole.files[at].substr(0, whole.files[at].find('\n')) == (*files)[at]);
      }
    }
  }
  return 0;
}
