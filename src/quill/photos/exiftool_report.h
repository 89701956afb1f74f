#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "quill/photos/media_date_choice.h"

namespace quill {

// What ExifTool says about one file it was given.
struct ExifToolReport {
  std::string source_file;  // the file's path, as ExifTool was given it
  std::string error;        // why ExifTool could not read the file; empty when it could
  MediaDateValues dates;    // the values of kMediaDateTags; empty for a tag not there
};

// Reads ExifTool's JSON output (-json) as it streams in: an array of one
// object per file, "SourceFile" first, then the tags, with their values as
// strings (numbers and lists stay as ExifTool wrote them, to be refused as
// dates). Each file's report is handed on as soon as its object is
// complete, so that the output of a million files is never held whole.
// Anything that is not such an array throws FatalError.
class ExifToolReportReader {
 public:
  explicit ExifToolReportReader(std::function<void(const ExifToolReport&)> take_report);

  // The next bytes of the output, cut anywhere.
  void Read(std::string_view bytes);
  // The output has ended: throws when it ends inside the array. An output
  // with no bytes at all (ExifTool found no file to report on) is no array
  // and no fault: it holds no reports.
  void Finish() const;

  std::uint64_t reports() const { return reports_; }

 private:
  enum class Place { kBeforeArray, kFirstObject, kNextObject, kAfterObject, kAfterArray };

  // Each reads from `at` on; false when the bytes end first, leaving `at`
  // where it was.
  bool ReadObject(std::size_t& at);
  bool ReadString(std::size_t& at, std::string* text) const;
  // The escape at `at` (a backslash), and the character it stands for.
  bool ReadEscape(std::size_t& at, std::string* text) const;
  // The four hex digits at `at` of a \u escape (with a second escape for a
  // surrogate pair).
  bool ReadCodePoint(std::size_t& at, char32_t& code) const;
  bool ReadValue(std::size_t& at, std::string* text) const;
  bool ReadNested(std::size_t& at) const;
  bool ReadLiteral(std::size_t& at) const;
  bool SkipSpace(std::size_t& at) const;
  [[noreturn]] void Fail(const std::string& what) const;
  std::string* FieldNamed(std::string_view key);

  std::function<void(const ExifToolReport&)> take_report_;
  std::string pending_;         // bytes read and not yet used
  std::uint64_t consumed_ = 0;  // bytes used before pending_, for messages
  Place place_ = Place::kBeforeArray;
  ExifToolReport report_;
  std::string key_;
  std::uint64_t reports_ = 0;
};

}  // namespace quill
