// Any bytes as a data package's descriptor (datapackage.json), opened by
// OpenPackage as `quill catalogue camtrap-dp` opens it, from a file. Against
// the JSON library's reading of the same bytes: the package opens exactly
// when the descriptor is a JSON object whose "resources" is a list of
// objects, each with a "name" that is text; otherwise FatalError names the
// descriptor. Of a package that opens, every resource it lists is there
// (Has) and either gives the file of its path, joined to the descriptor's
// folder, or is refused with FatalError naming the descriptor; a path is
// given only when it is one resource's one path, text that is not empty,
// no URL, not absolute and without a ".." part. Nothing else is thrown.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/fatal_error.h"
#include "fuzz_check.h"
#include "quill/packages/package_descriptor.h"

namespace quill::fuzz {
namespace {

using nlohmann::json;

std::filesystem::path DescriptorFolder() {
  return std::filesystem::temp_directory_path() /
         ("quill-fuzz-package-" + std::to_string(getpid()));
}

void RemoveDescriptorFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(DescriptorFolder(), ignored);
}

// The descriptor's file, one for the whole run of the target, in a folder
// of its own that goes when the run ends.
const std::string& DescriptorPath() {
  static const std::string path = [] {
    std::filesystem::create_directories(DescriptorFolder());
    std::atexit(RemoveDescriptorFolder);
    return (DescriptorFolder() / "datapackage.json").string();
  }();
  return path;
}

// Puts `bytes` in the descriptor's file, which stays open for the whole run:
// a file emptied and closed again and again would be flushed to the disk
// each time by some file systems.
void WriteDescriptor(std::string_view bytes) {
  static const int descriptor = open(DescriptorPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  FUZZ_CHECK(descriptor >= 0);
  FUZZ_CHECK(pwrite(descriptor, bytes.data(), bytes.size(), 0) ==
             static_cast<ssize_t>(bytes.size()));
  FUZZ_CHECK(ftruncate(descriptor, static_cast<off_t>(bytes.size())) == 0);
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Whether a resource's path may be given, from the rules: text, not
// empty, no URL, relative on every system, no ".." part.
bool MayGive(const std::string& path) {
  if (path.empty() || path.find("://") != std::string::npos || IsSeparator(path[0])) return false;
  const bool letter = (path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z');
  if (path.size() >= 2 && letter && path[1] == ':') return false;
  std::size_t start = 0;
  for (std::size_t at = 0; at <= path.size(); ++at) {
    if (at < path.size() && !IsSeparator(path[at])) continue;
    if (path.compare(start, at - start, "..") == 0 && at - start == 2) return false;
    start = at + 1;
  }
  return true;
}

// The path the resource gives, when there is exactly one that is text.
std::optional<std::string> OnePath(const json& resource) {
  const auto path = resource.find("path");
  if (path == resource.end()) return std::nullopt;
  if (path->is_string()) return path->get<std::string>();
  if (path->is_array() && path->size() == 1 && path->front().is_string()) {
    return path->front().get<std::string>();
  }
  return std::nullopt;
}

void CheckPackage(std::string_view bytes) {
  WriteDescriptor(bytes);
  const json document = json::parse(bytes, nullptr, false);
  bool opens = !document.is_discarded() && document.is_object();
  const json* resources = nullptr;
  if (opens) {
    const auto found = document.find("resources");
    opens = found != document.end() && found->is_array();
    if (opens) resources = &*found;
  }
  if (opens) {
    for (const json& resource : *resources) {
      const auto name = resource.is_object() ? resource.find("name") : resource.end();
      if (!resource.is_object() || name == resource.end() || !name->is_string()) opens = false;
    }
  }
  PackageDescriptor package;
  try {
    package = OpenPackage(DescriptorPath());
  } catch (const FatalError& failure) {
    FUZZ_CHECK(!opens);
    FUZZ_CHECK(std::string_view(failure.what()).starts_with(DescriptorPath()));
    return;
  }
  FUZZ_CHECK(opens);
  FUZZ_CHECK(package.descriptor_path() == DescriptorPath());
  FUZZ_CHECK(package.ResourceNames().size() == resources->size());
  std::map<std::string, int> listed;
  for (const json& resource : *resources) ++listed[resource["name"].get<std::string>()];
  const std::string folder = std::filesystem::path(DescriptorPath()).parent_path().string();
  for (const json& resource : *resources) {
    const std::string name = resource["name"].get<std::string>();
    FUZZ_CHECK(package.Has(name));
    const std::optional<std::string> path = OnePath(resource);
    const bool given = listed[name] == 1 && path.has_value() && MayGive(*path);
    try {
      const PackageResource found = package.Resource(name);
      FUZZ_CHECK(given);
      FUZZ_CHECK(found.name == name);
      FUZZ_CHECK(found.path == folder + "/" + *path);
    } catch (const FatalError& failure) {
      FUZZ_CHECK(!given);
      FUZZ_CHECK(std::string_view(failure.what()).starts_with(DescriptorPath()));
    }
  }
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  quill::fuzz::RunWithoutEscapes([bytes] { quill::fuzz::CheckPackage(bytes); });
  return 0;
}
