#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quill::bench {

// Ends the generator `program`: "program: message" on standard error,
// status 2.
[[noreturn]] inline void FailGenerator(const char* program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  std::exit(2);
}

// The whole number that `text` gives `option`; anything else ends
// `program`.
inline std::uint64_t ParseWhole(const char* program, std::string_view text, const char* option) {
  if (text.empty()) FailGenerator(program, std::string(option) + " needs a whole number");
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') FailGenerator(program, std::string(option) + " needs a whole number");
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace quill::bench
