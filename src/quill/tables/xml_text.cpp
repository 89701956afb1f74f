#include "quill/tables/xml_text.h"

#include "quill/tables/utf8_text.h"

namespace quill {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Whether the well-formed sequence of `length` bytes at `at` is a character
// that XML 1.0 allows.
bool AllowedInXml(std::string_view text, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (length == 1) return byte(0) >= 0x20U || byte(0) == '\t' || byte(0) == '\n' || byte(0) == '\r';
  // U+FFFE and U+FFFF: EF BF BE, EF BF BF.
  return !(length == 3 && byte(0) == 0xEFU && byte(1) == 0xBFU && byte(2) >= 0xBEU);
}

}  // namespace

void AppendXmlText(std::string_view text, std::string& xml) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0 || !AllowedInXml(text, at, length)) {
      xml += kReplacement;
      at += length == 0 ? 1 : length;
      continue;
    }
    switch (text[at]) {
      case '&':
        xml += "&amp;";
        break;
      case '<':
        xml += "&lt;";
        break;
      case '>':
        xml += "&gt;";
        break;
      case '"':
        xml += "&quot;";
        break;
      case '\'':
        xml += "&apos;";
        break;
      default:
        xml.append(text, at, length);
    }
    at += length;
  }
}

}  // namespace quill
