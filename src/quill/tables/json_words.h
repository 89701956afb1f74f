#pragma once

#include <exception>
#include <string>

namespace quill {

// The words of a message of nlohmann/json without its tag:
// "[json.exception.parse_error.101] parse error at line 3, ..." gives
// "parse error at line 3, ...".
std::string JsonErrorWords(const std::exception& error);

// The same without the place a parse error names too, for a message whose
// place is given otherwise: "[json.exception.parse_error.101] parse error
// at line 1, column 17: syntax error ..." gives "syntax error ...".
std::string JsonErrorWordsWithoutPlace(const std::exception& error);

}  // namespace quill
