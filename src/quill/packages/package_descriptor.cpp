/*
 * Turns a folder or a descriptor file into a list of named resources with the paths of their
 * files. OpenPackage chooses between reading a descriptor and looking for plain tables, and both
 * ways fill the same entries. A descriptor that is broken as a whole fails at once, but a resource
 * whose path cannot be taken only keeps the reason, and fails when Resource is asked for it. So a
 * package opens even if a resource that nobody needs is unusable.
 */
#include "quill/packages/package_descriptor.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "base/fatal_error.h"
#include "base/named_file.h"
#include "quill/packages/resource_path.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/system/file_paths.h"
#include "quill/tables/json_words.h"

namespace quill {
namespace {

constexpr std::string_view kDescriptorName = "datapackage.json";

// The tables a folder without a descriptor is searched for, by the plain
// file names of Camtrap DP (multimedia: before version 0.1.6).
constexpr std::array<std::string_view, 4> kPlainTables = {"deployments", "media", "observations",
                                                          "multimedia"};
constexpr std::string_view kPlainExtension = ".csv";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder of the file at `path`, as the path names it: "." for a file in
// the working folder.
std::string FolderOf(std::string_view path) {
  // For "pkg/datapackage.json" `end` stops at 4, just after the separator, and the folder is the
  // first 3 bytes, "pkg".
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  if (end == 0) return ".";
  std::size_t folder_end = end - 1;
  // Keep the root's separator: "/datapackage.json" is in "/".
  if (folder_end == 0) folder_end = 1;
  return std::string(path.substr(0, folder_end));
}

// The path a resource gives for its file, or why quill cannot take it.
struct GivenPath {
  std::string path;
  // Empty when the path can be taken. Otherwise words that follow the resource's name in a
  // message, so they begin with a verb.
  std::string refusal;
};

// "path" is looked at first, so a resource that also has "data" goes by its file. A list of one
// path counts as that path: ["media.csv"] gives "media.csv".
GivenPath PathOfResource(const nlohmann::json& resource) {
  const auto path = resource.find("path");
  if (path == resource.end()) {
    if (resource.contains("data")) {
      return {{},
              "holds its rows in the descriptor itself (\"data\"), which quill does not read: "
              "it reads resources in files"};
    }
    return {{}, "has no path"};
  }
  if (path->is_array()) {
    if (path->size() != 1) {
      return {{},
              "is split into " + std::to_string(path->size()) +
                  " files, which quill does not read: join them into one file and give its "
                  "path"};
    }
    if (!path->front().is_string()) return {{}, "has a path that is no text"};
    return {path->front().get<std::string>(), {}};
  }
  if (!path->is_string()) return {{}, "has a path that is no text"};
  return {path->get<std::string>(), {}};
}

// The descriptor's profile: "profile", or "$schema" in version 2 of data
// packages.
std::string ProfileOf(const nlohmann::json& document) {
  // "profile" wins where both are given; one that is no text is passed over for "$schema".
  for (const char* key : {"profile", "$schema"}) {
    const auto profile = document.find(key);
    if (profile != document.end() && profile->is_string()) return profile->get<std::string>();
  }
  return {};
}

}  // namespace

// The version is the part of the path after "camtrap-dp/":
// "camtrap-dp/1.0/camtrap-dp-profile.json" gives "1.0". A profile without that file name, that
// folder or a separator after the version gives an empty string.
std::string CamtrapDpVersionOf(std::string_view profile) {
  constexpr std::string_view kFolder = "camtrap-dp/";
  if (profile.find("camtrap-dp-profile.json") == std::string_view::npos) return {};
  const std::size_t start = profile.find(kFolder);
  if (start == std::string_view::npos) return {};
  const std::string_view rest = profile.substr(start + kFolder.size());
  const std::size_t end = rest.find('/');
  if (end == std::string_view::npos || end == 0) return {};
  return std::string(rest.substr(0, end));
}

// True also for a resource that is refused or listed twice, for which Resource throws.
bool PackageDescriptor::Has(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [name](const Entry& entry) { return entry.name == name; });
}

// Throws FatalError for a name that is missing, listed twice or refused. The failures wait until
// here so that they touch only the resources a caller asks for.
PackageResource PackageDescriptor::Resource(std::string_view name) const {
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [name](const Entry& entry) { return entry.name == name; });
  // An empty descriptor path marks a plain folder. Its entries come from kPlainTables, once each
  // and without a refusal, so the checks further down are not needed for them.
  if (descriptor_path_.empty()) {
    if (found == entries_.end()) {
      throw FatalError(folder_ + " holds neither " + std::string(kDescriptorName) + " nor " +
                       std::string(name) + std::string(kPlainExtension));
    }
    return {found->name, found->path};
  }
  const std::string described = descriptor_path_ + ": resource " + Quoted(name);
  if (found == entries_.end()) {
    std::string names;
    for (const Entry& entry : entries_) names += (names.empty() ? "" : ", ") + Quoted(entry.name);
    throw FatalError(descriptor_path_ + " lists no resource " + Quoted(name) +
                     (names.empty() ? "; it lists none" : "; it lists " + names));
  }
  // Searching on from the first match finds a second one; taking either would be a guess.
  if (std::any_of(found + 1, entries_.end(),
                  [name](const Entry& entry) { return entry.name == name; })) {
    throw FatalError(descriptor_path_ + " lists the resource " + Quoted(name) + " twice");
  }
  if (!found->refusal.empty()) throw FatalError(described + " " + found->refusal);
  return {found->name, found->path};
}

std::vector<std::string> PackageDescriptor::ResourceNames() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const Entry& entry : entries_) names.push_back(entry.name);
  return names;
}

// A folder with none of the tables gives an empty package, not an error: Resource reports the
// missing table by name.
PackageDescriptor PackageDescriptor::OfPlainFolder(const std::string& folder) {
  PackageDescriptor package;
  package.folder_ = folder;
  std::error_code error;
  for (const std::string_view table : kPlainTables) {
    std::string path = PathInFolder(folder, std::string(table) + std::string(kPlainExtension));
    // With `error` given, a path that cannot be examined counts as absent instead of throwing.
    if (std::filesystem::exists(PathFromUtf8(path), error)) {
      package.entries_.push_back({std::string(table), std::move(path), {}});
    }
  }
  return package;
}

// The folder and the descriptor's path are set before the resources are read, because
// ListedResource uses both.
PackageDescriptor PackageDescriptor::OfDescriptor(std::string folder, const std::string& path) {
  PackageDescriptor package;
  package.folder_ = std::move(folder);
  package.descriptor_path_ = path;
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(ReadWholeFile(path));
  } catch (const nlohmann::json::exception& failure) {
    throw FatalError(
        path + " cannot be read as a data package's descriptor (JSON): " + JsonErrorWords(failure));
  }
  if (!document.is_object()) {
    throw FatalError(path + " is no data package's descriptor: it holds no JSON object");
  }
  package.profile_ = ProfileOf(document);
  package.camtrap_dp_version_ = CamtrapDpVersionOf(package.profile_);
  const auto resources = document.find("resources");
  if (resources == document.end() || !resources->is_array()) {
    throw FatalError(path + " is no data package's descriptor: it has no list of \"resources\"");
  }
  // Numbered from 1 for messages, since a resource without a name can be pointed out only by its
  // place.
  for (std::size_t at = 0; at < resources->size(); ++at) {
    package.entries_.push_back(package.ListedResource((*resources)[at], at + 1));
  }
  return package;
}

PackageDescriptor::Entry PackageDescriptor::ListedResource(const nlohmann::json& resource,
                                                           std::size_t number) const {
  // For an element that is no object, end() stands for the missing name, so both end in the same
  // message.
  const auto name = resource.is_object() ? resource.find("name") : resource.end();
  if (name == resource.end() || !name->is_string()) {
    throw FatalError(descriptor_path_ + ": resource " + std::to_string(number) +
                     " has no \"name\"");
  }
  Entry entry{name->get<std::string>(), {}, {}};
  GivenPath given = PathOfResource(resource);
  // The first reason found is kept: the path is judged only if the resource gave one, and joined
  // to the folder only if the judgement is empty. A refused entry has an empty path.
  if (!given.refusal.empty()) {
    entry.refusal = std::move(given.refusal);
  } else if (const std::string judged = JudgeResourcePath(given.path); !judged.empty()) {
    entry.refusal = "has the path " + Quoted(given.path) + ", which " + judged;
  } else {
    entry.path = PathInFolder(folder_, given.path);
  }
  return entry;
}

PackageDescriptor OpenPackage(const std::string& source) {
  std::error_code error;
  // Whatever is not a folder is read as a descriptor, under any file name; a path that does not
  // exist goes this way too.
  if (!std::filesystem::is_directory(PathFromUtf8(source), error)) {
    return PackageDescriptor::OfDescriptor(FolderOf(source), source);
  }
  std::string descriptor = PathInFolder(source, kDescriptorName);
  // The descriptor comes first: plain tables are looked for only in a folder without one.
  if (!std::filesystem::exists(PathFromUtf8(descriptor), error)) {
    return PackageDescriptor::OfPlainFolder(source);
  }
  return PackageDescriptor::OfDescriptor(source, descriptor);
}

}  // namespace quill
