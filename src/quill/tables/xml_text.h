#pragma once

#include <string>
#include <string_view>

namespace quill {

// Appends `text` as character data for XML, in an element or in a quoted
// attribute: &, <, >, " and ' as references, every well-formed UTF-8
// character kept, and each byte that is not one (a name in another
// encoding), or a character XML does not allow (control characters, U+FFFE,
// U+FFFF), as U+FFFD, so that the document always parses.
void AppendXmlText(std::string_view text, std::string& xml);

}  // namespace quill
