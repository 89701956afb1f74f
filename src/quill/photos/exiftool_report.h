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
  MediaDateGroups groups;   // the group of each value; empty where ExifTool named none
};

// Reads ExifTool's JSON output (-json, -G) as it streams in: an array of one
// object per file, "SourceFile" first, then the tags by their groups
// ("QuickTime:CreateDate"; a tag in several groups is taken from the one
// IsPreferredGroup chooses), with their values as strings (numbers and lists are kept as JSON text,
// to be refused as dates). Each file's report is handed on as soon as its object is complete, so
// that the output of a million files is never held whole: the bytes are taken piece by piece as the
// pipe gives them, the array's objects are told apart as they arrive, and each whole object goes
// through the JSON library's SAX parser, which checks it and hands over its values. Anything that
// is not such an array throws FatalError.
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
  enum class Place : std::uint8_t {
    kBeforeArray,
    kFirstObject,
    kNextObject,
    kInObject,
    kAfterObject,
    kAfterArray
  };

  // Takes the bytes of the object begun in `object_` up to its end, or all
  // of them; true once it is whole.
  bool TakeObjectBytes(std::string_view& bytes);
  // Parses the whole object in `object_` and hands its report on.
  void ReadObject();
  [[noreturn]] static void Fail(std::uint64_t at, const std::string& what);

  std::function<void(const ExifToolReport&)> take_report_;
  Place place_ = Place::kBeforeArray;
  std::uint64_t offset_ = 0;         // the bytes read before those at hand, for messages
  std::uint64_t object_offset_ = 0;  // where `object_` began
  std::string object_;               // the bytes of the object being read
  int depth_ = 0;                    // of braces and brackets, outside strings
  bool in_string_ = false;
  bool escaped_ = false;  // the last byte in a string was a backslash
  ExifToolReport report_;
  std::uint64_t reports_ = 0;
};

}  // namespace quill
