#include <functional>
#include <optional>
#include <unordered_map>

#include "base/fatal_error.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/sources/table_pictures.h"
#include "quill/tables/table_file.h"

namespace quill {
namespace {

// The tables and fields of a Camtrap DP package that a catalogue needs:
// each media file's deployment and timestamp (ISO 8601 with its zone, the
// local date and time as written), and each deployment's location.
constexpr const char* kDeploymentsTable = "deployments.csv";
constexpr const char* kMediaTable = "media.csv";
constexpr const char* kDeploymentField = "deploymentID";
constexpr const char* kLocationField = "locationName";
constexpr const char* kTimestampField = "timestamp";
constexpr const char* kFileNameField = "fileName";
constexpr const char* kPackageFile = "datapackage.json";

// One deployment: where deployments.csv gives its location, and the
// location once a media file has used it.
struct Deployment {
  std::uint64_t row = 0;
  std::string location;
  std::optional<PictureCollection::LocationId> id;
};

// Finds a deployment by a view of its ID, allocating nothing.
struct IdHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};
using Deployments = std::unordered_map<std::string, Deployment, IdHash, std::equal_to<>>;

// The package folder: SOURCE, or the folder of SOURCE when it names the
// package's datapackage.json.
std::string PackageFolder(const std::string& source) {
  const std::string_view path = source;
  if (path == kPackageFile) return ".";
  for (const char separator : {'/', '\\'}) {
    if (path.ends_with(std::string(1, separator) + kPackageFile)) {
      return std::string(path.substr(0, path.size() - std::string_view(kPackageFile).size() - 1));
    }
  }
  return source;
}

std::string TableIn(const std::string& folder, const char* table) {
  const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
  return folder + (separated ? "" : "/") + table;
}

Deployments ReadDeployments(const std::string& path, const SourceOptions& options,
                            const std::string& field) {
  TableFile file(path);
  CsvReader reader(file, path, options.delimiter);
  const TableHeader header(reader);
  const std::size_t id_column = header.Find(kDeploymentField);
  const std::size_t location_column = header.Find(field);
  Deployments deployments;
  ForEachRow(reader, [&](const SourcePlace& place) {
    const auto [entry, added] = deployments.try_emplace(
        std::string(reader.Field(id_column)),
        Deployment{place.row, std::string(reader.Field(location_column)), std::nullopt});
    if (!added) {
      throw FatalError(DescribePlace(place, ColumnLabel(kDeploymentField)) + ": deployment " +
                       Quoted(entry->first) + " is given again (first in row " +
                       std::to_string(entry->second.row) + ")");
    }
  });
  return deployments;
}

}  // namespace

SourceFindings ReadCamtrapDp(const SourceOptions& options, PictureCollection& collection) {
  const std::string folder = PackageFolder(options.path);
  const std::string field =
      options.location_field.empty() ? kLocationField : options.location_field;
  const std::string deployments_path = TableIn(folder, kDeploymentsTable);
  Deployments deployments = ReadDeployments(deployments_path, options, field);
  const std::string location_label = ColumnLabel(field);

  const std::string media_path = TableIn(folder, kMediaTable);
  TableFile file(media_path);
  CsvReader reader(file, media_path, options.delimiter);
  const TableHeader header(reader);
  const std::size_t deployment_column = header.Find(kDeploymentField);
  // fileName is optional in Camtrap DP: without it, pictures have no names.
  RowPictures pictures(header, header.Has(kFileNameField) ? kFileNameField : "",
                       RowDates::InIsoForm(header, kTimestampField));
  SourceFindings findings;
  findings.where = media_path;
  findings.found = ForEachRow(reader, [&](const SourcePlace& place) {
    const std::string_view deployment_id = reader.Field(deployment_column);
    const auto found = deployments.find(deployment_id);
    if (found == deployments.end()) {
      throw FatalError(DescribePlace(place, ColumnLabel(kDeploymentField)) + ": " +
                       Quoted(deployment_id) + " is no deployment of " + deployments_path);
    }
    Deployment& deployment = found->second;
    const SourcePlace deployment_place{deployments_path, deployment.row};
    if (deployment.location.empty()) {
      collection.AddUnplaced(place, {},
                             "deployment " + Quoted(found->first) + " has no location in " +
                                 DescribePlace(deployment_place, location_label) +
                                 " (--location-field locationID takes its ID)");
      return;
    }
    // A location that is no place in the catalogue is left out with each
    // of its pictures.
    if (!deployment.id || *deployment.id == PictureCollection::kUnplaced) {
      deployment.id = collection.AddLocation(deployment.location, deployment_place, location_label);
    }
    pictures.Add(reader, place, *deployment.id, collection);
  });
  return findings;
}

}  // namespace quill
