#pragma once

#include <cstdint>

namespace CLI {  // NOLINT(readability-identifier-naming): the library's own name
class App;
}  // namespace CLI

namespace quill {

// --days N, required, for the commands that cut periods at gaps of more
// than N days: N from 2 to 30, the thresholds the dialogue takes.
void AddGapDaysOption(CLI::App& command, std::int32_t& days);

}  // namespace quill
