#include "quill/reports/date_list_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "base/system_error.h"
#include "quill/reports/date_list_days.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/tables/utf8_text.h"

namespace quill {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string ReadWholeFile(const std::filesystem::path& path, const std::string& shown) {
  const std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) FailWithSystemError(shown + " cannot be opened", errno);
  std::string bytes;
  std::array<char, std::size_t{1} << 16> block{};
  for (;;) {
    errno = 0;
    const std::size_t got = std::fread(block.data(), 1, block.size(), file.get());
    bytes.append(block.data(), got);
    if (got == block.size()) continue;
    if (std::ferror(file.get()) != 0) FailWithSystemError(shown + " cannot be read", errno);
    return bytes;
  }
}

}  // namespace

std::filesystem::path PathInFolder(const std::optional<std::filesystem::path>& folder,
                                   const char* name) {
  return folder ? *folder / name : std::filesystem::path(name);
}

DateList ReadDateListFile(const std::filesystem::path& path) {
  const std::string shown = Utf8FromPath(path);
  DateList list = ReadDateList(ReadWholeFile(path, shown), shown);
  for (const DateListLocation& location : list.locations) {
    const std::string_view name = UnpaddedName(location.name);
    const std::string where = shown + ", line " + std::to_string(location.header_line) + ": ";
    if (name.empty()) {
      WriteMessage(where + "the location's name is all blanks; it goes out as an empty name");
    } else if (!IsUtf8(name)) {
      WriteMessage(where + "the name of location \"" + std::string(name) +
                   "\" is not UTF-8 text; its bytes go out as they are");
    }
  }
  return list;
}

}  // namespace quill
