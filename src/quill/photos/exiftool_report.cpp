#include "quill/photos/exiftool_report.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "base/fatal_error.h"
#include "quill/tables/json_words.h"

namespace quill {
namespace {

// An object bigger than this is no report on a file's dates.
constexpr std::size_t kLargestObject = std::size_t{16} << 20;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The events of the JSON library's SAX parser for one object of ExifTool's
// array, turned into its report: the fields quill reads are kept, the
// others passed over. A value that is no string (a number, a list) is kept
// as JSON text.
class ReportEvents : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ReportEvents(ExifToolReport& report) : report_(report) {}

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value(value); }
  bool number_float(number_float_t value, const string_t& text) override {
    if (depth_ == 1) {
      if (field_ != nullptr) *field_ = text;
      return true;
    }
    return Value(value);
  }
  bool string(string_t& value) override {
    if (depth_ == 1) {
      if (field_ != nullptr) *field_ = std::move(value);
      return true;
    }
    return Value(value);
  }
  bool binary(binary_t& /*value*/) override { return true; }  // not in JSON text

  bool start_object(std::size_t /*elements*/) override {
    return Open(nlohmann::json::value_t::object);
  }
  bool key(string_t& name) override {
    if (depth_ == 1) {
      field_ = FieldNamed(name);
    } else if (!nested_.empty()) {
      nested_key_ = std::move(name);
    }
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t /*elements*/) override {
    return Open(nlohmann::json::value_t::array);
  }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& failure) override {
    failure_position_ = position;
    // Without its place in the object, which the library gives as a byte
    // of the whole output.
    failure_ = JsonErrorWordsWithoutPlace(failure);
    return false;
  }

  std::size_t failure_position() const { return failure_position_; }
  const std::string& failure() const { return failure_; }

 private:
  // Depth 1 is the report's object. A list or an object is kept when it is
  // the value of a field quill reads, or inside one that is kept.
  bool Open(nlohmann::json::value_t type) {
    ++depth_;
    if (!nested_.empty() || (depth_ == 2 && field_ != nullptr)) {
      nested_.emplace_back(type);
      // Its key in the object around it, which its own keys replace.
      nested_keys_.push_back(std::move(nested_key_));
    }
    return true;
  }

  bool Close() {
    --depth_;
    if (nested_.empty()) return true;
    nlohmann::json done = std::move(nested_.back());
    nested_.pop_back();
    nested_key_ = std::move(nested_keys_.back());
    nested_keys_.pop_back();
    if (nested_.empty()) {
      if (field_ != nullptr) *field_ = done.dump();
      return true;
    }
    return Add(std::move(done));
  }

  template <typename Scalar>
  bool Value(Scalar&& value) {
    if (depth_ == 1) {
      if (field_ != nullptr) *field_ = nlohmann::json(std::forward<Scalar>(value)).dump();
      return true;
    }
    if (nested_.empty()) return true;
    return Add(nlohmann::json(std::forward<Scalar>(value)));
  }

  bool Add(nlohmann::json value) {
    nlohmann::json& container = nested_.back();
    if (container.is_object()) {
      container[nested_key_] = std::move(value);
    } else {
      container.push_back(std::move(value));
    }
    return true;
  }

  // The field a key's value goes to: "Group:Tag" or "Tag". Nothing for a
  // tag quill does not read, or one whose value from another group is taken.
  std::string* FieldNamed(std::string_view key) {
    const std::size_t colon = key.find(':');
    const std::string_view group = colon == std::string_view::npos ? "" : key.substr(0, colon);
    const std::string_view name = colon == std::string_view::npos ? key : key.substr(colon + 1);
    if (name == "SourceFile") return &report_.source_file;
    if (name == "Error") return &report_.error;
    for (std::size_t tag = 0; tag < kMediaDateTags.size(); ++tag) {
      if (name != kMediaDateTags[tag]) continue;
      if (!report_.dates[tag].empty() && !IsPreferredGroup(group, report_.groups[tag])) {
        return nullptr;
      }
      report_.groups[tag] = group;
      return &report_.dates[tag];
    }
    return nullptr;
  }

  ExifToolReport& report_;
  int depth_ = 0;
  std::string* field_ = nullptr;          // the field the value at depth 1 goes to
  std::vector<nlohmann::json> nested_;    // a list or object being kept, from the outside in
  std::vector<std::string> nested_keys_;  // the key of each in the object around it
  std::string nested_key_;                // the key of the next value in an object
  std::size_t failure_position_ = 0;
  std::string failure_;
};

}  // namespace

ExifToolReportReader::ExifToolReportReader(std::function<void(const ExifToolReport&)> take_report)
    : take_report_(std::move(take_report)) {}

void ExifToolReportReader::Read(std::string_view bytes) {
  const std::uint64_t end = offset_ + bytes.size();
  while (!bytes.empty()) {
    if (place_ == Place::kInObject) {
      if (TakeObjectBytes(bytes)) {
        ReadObject();
        place_ = Place::kAfterObject;
      }
      continue;
    }
    const char c = bytes.front();
    const std::uint64_t at = end - bytes.size();
    bytes.remove_prefix(1);
    if (IsSpace(c)) continue;
    switch (place_) {
      case Place::kBeforeArray:
        if (c != '[') Fail(at, "it does not begin with '['");
        place_ = Place::kFirstObject;
        break;
      case Place::kFirstObject:
      case Place::kNextObject:
        if (c == ']' && place_ == Place::kFirstObject) {
          place_ = Place::kAfterArray;
          break;
        }
        if (c != '{') Fail(at, "an object was expected");
        place_ = Place::kInObject;
        object_offset_ = at;
        object_.assign(1, c);
        depth_ = 1;
        break;
      case Place::kAfterObject:
        if (c == ',') {
          place_ = Place::kNextObject;
        } else if (c == ']') {
          place_ = Place::kAfterArray;
        } else {
          Fail(at, "',' or ']' was expected");
        }
        break;
      case Place::kInObject:
        break;
      case Place::kAfterArray:
        Fail(at, "something follows the end of the array");
    }
  }
  offset_ = end;
}

bool ExifToolReportReader::TakeObjectBytes(std::string_view& bytes) {
  std::size_t at = 0;
  bool whole = false;
  for (; at < bytes.size() && !whole; ++at) {
    const char c = bytes[at];
    if (in_string_) {
      if (escaped_) {
        escaped_ = false;
      } else if (c == '\\') {
        escaped_ = true;
      } else if (c == '"') {
        in_string_ = false;
      }
    } else if (c == '"') {
      in_string_ = true;
    } else if (c == '{' || c == '[') {
      ++depth_;
    } else if (c == '}' || c == ']') {
      whole = --depth_ == 0;
    }
  }
  object_.append(bytes.substr(0, at));
  bytes.remove_prefix(at);
  if (object_.size() > kLargestObject) Fail(object_offset_, "an object is too large");
  return whole;
}

void ExifToolReportReader::ReadObject() {
  report_.source_file.clear();
  report_.error.clear();
  for (std::string& date : report_.dates) date.clear();
  for (std::string& group : report_.groups) group.clear();
  ReportEvents events(report_);
  if (!nlohmann::json::sax_parse(object_, &events)) {
    // The position counts the bytes the parser read, the faulty one last.
    const std::size_t read = events.failure_position();
    Fail(object_offset_ + (read > 0 ? read - 1 : 0), events.failure());
  }
  if (report_.source_file.empty()) Fail(object_offset_, "an object has no SourceFile");
  ++reports_;
  take_report_(report_);
}

void ExifToolReportReader::Finish() const {
  // Before the array, Read has seen nothing but white space.
  if (place_ == Place::kAfterArray || place_ == Place::kBeforeArray) return;
  Fail(offset_, "it ends before the end of the array");
}

void ExifToolReportReader::Fail(std::uint64_t at, const std::string& what) {
  throw FatalError("ExifTool's output cannot be read (near byte " + std::to_string(at + 1) +
                   "): " + what);
}

}  // namespace quill
