#include "quill/packages/resource_path.h"

namespace quill {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A drive letter and its colon, as Windows writes the start of a path.
bool StartsWithDrive(std::string_view path) {
  return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

bool HasParentPart(std::string_view path) {
  while (!path.empty()) {
    std::size_t end = 0;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (path.substr(0, end) == "..") return true;
    path.remove_prefix(end < path.size() ? end + 1 : end);
  }
  return false;
}

// Whether the path ends in `suffix`, in any case.
bool EndsWithFolded(std::string_view path, std::string_view suffix) {
  if (path.size() < suffix.size()) return false;
  const std::string_view end = path.substr(path.size() - suffix.size());
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = end[i] >= 'A' && end[i] <= 'Z' ? static_cast<char>(end[i] - 'A' + 'a') : end[i];
    if (c != suffix[i]) return false;
  }
  return true;
}

// A table packed by gzip or zip, as a data package may hold it.
bool NamesPackedFile(std::string_view path) {
  return EndsWithFolded(path, ".gz") || EndsWithFolded(path, ".zip");
}

}  // namespace

std::string JudgeResourcePath(std::string_view path) {
  if (path.empty()) return "is empty";
  if (path.find("://") != std::string_view::npos) {
    return "is a URL: quill reads only files inside the package's folder (download the file "
           "into it and give its path there)";
  }
  if (IsSeparator(path.front()) || StartsWithDrive(path)) {
    return "is an absolute path: a data package names its files relative to its "
           "datapackage.json";
  }
  if (HasParentPart(path)) {
    return "leads out of the package's folder with '..': a data package's files stay inside "
           "its folder";
  }
  if (NamesPackedFile(path)) {
    return "is a packed file: quill reads tables as plain CSV (unpack it in the package's "
           "folder and name the unpacked file in datapackage.json)";
  }
  return {};
}

}  // namespace quill
