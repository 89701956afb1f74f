#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// One resource of a data package that quill can read: a table in a file.
struct PackageResource {
  std::string name;  // as the package names it: "deployments", "media", ...
  // The file to open, UTF-8: the descriptor's folder joined with the path
  // the descriptor gives (the plain file name where there is no
  // descriptor). Messages name the file by it.
  std::string path;
};

// A data package (Frictionless; Camtrap DP is one): the descriptor
// (datapackage.json) with the resources it lists, or, for a folder without
// one, the tables found under their plain names.
class PackageDescriptor {
 public:
  // The folder the resources' paths are relative to, as SOURCE names it
  // ("." for the working folder).
  const std::string& folder() const { return folder_; }
  // The descriptor's path, as SOURCE names it; empty where the folder has
  // none.
  const std::string& descriptor_path() const { return descriptor_path_; }
  // The descriptor's profile ("profile", or "$schema" as version 2 of data
  // packages calls it); empty where there is none.
  const std::string& profile() const { return profile_; }
  // The version of Camtrap DP the profile names ("1.0", "0.1.6"); empty
  // where it names none.
  const std::string& camtrap_dp_version() const { return camtrap_dp_version_; }

  // Whether the package has a resource called `name`: the descriptor lists
  // one (whether quill can read it or not), or, without a descriptor, the
  // folder holds the file of its plain name.
  bool Has(std::string_view name) const;
  // The resource called `name`. Throws FatalError, naming the resource and
  // the descriptor, when the package has none, when its path is refused
  // (JudgeResourcePath), when it is split into several files, or when its
  // rows stand in the descriptor itself; without a descriptor, when the
  // folder holds no file of the plain name.
  PackageResource Resource(std::string_view name) const;
  // The names of the resources the package has, in the descriptor's order.
  std::vector<std::string> ResourceNames() const;

 private:
  friend PackageDescriptor OpenPackage(const std::string& source);

  // A resource as the descriptor lists it, judged.
  struct Entry {
    std::string name;
    std::string path;     // the file to open; empty when refused
    std::string refusal;  // why quill cannot read it; empty when it can
  };

  // A folder without a descriptor.
  static PackageDescriptor OfPlainFolder(const std::string& folder);
  // The descriptor at `path`, whose resources lie in `folder`.
  static PackageDescriptor OfDescriptor(std::string folder, const std::string& path);
  // The `number`th resource of the descriptor's list.
  Entry ListedResource(const nlohmann::json& resource, std::size_t number) const;

  std::string folder_;
  std::string descriptor_path_;
  std::string profile_;
  std::string camtrap_dp_version_;
  std::vector<Entry> entries_;
};

// The package at `source`: a folder (its datapackage.json is read where it
// has one) or a descriptor of any file name (datapackage_v2.json). Throws
// FatalError naming the file when the descriptor cannot be read: no JSON,
// not an object, resources that are not a list of objects with names.
PackageDescriptor OpenPackage(const std::string& source);

// The version of Camtrap DP that a descriptor's profile names: the part of
// its path after "camtrap-dp/" (".../camtrap-dp/1.0.2/camtrap-dp-profile.json"
// gives "1.0.2"); empty for another profile.
std::string CamtrapDpVersionOf(std::string_view profile);

}  // namespace quill
