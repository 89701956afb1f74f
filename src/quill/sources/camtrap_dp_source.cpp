#include <functional>
#include <optional>
#include <unordered_map>

#include "base/fatal_error.h"
#include "quill/packages/camtrap_dp_tables.h"
#include "quill/packages/package_descriptor.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/sources/catalogue_sources.h"
#include "quill/sources/table_pictures.h"
#include "quill/tables/table_file.h"

namespace quill {
namespace {

// A catalogue takes from a Camtrap DP package each media file's deployment
// and timestamp (ISO 8601 with its zone, the local date and time as
// written), and each deployment's location, all found through the
// package's descriptor.

// One deployment: where the deployments table gives its location, and the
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

// The deployments table: each deployment with its location, the column
// that gave it, and the names of the table's fields.
struct DeploymentTable {
  Deployments deployments;
  std::string location_field;
  const CamtrapDpFields* fields = nullptr;
};

// The deployments of the table at `path`, each with the value of the column
// --location-field names (by default the table's locationName).
DeploymentTable ReadDeployments(const std::string& path, const SourceOptions& options) {
  TableFile file(path);
  CsvReader reader(file, path, options.delimiter);
  const TableHeader header(reader);
  const CamtrapDpFields& fields = FieldsOfTable(header);
  DeploymentTable table{{}, options.location_field, &fields};
  if (table.location_field.empty()) table.location_field = fields.location_name;
  const std::size_t id_column = header.Find(fields.deployment_id);
  const std::size_t location_column = header.Find(table.location_field);
  Deployments& deployments = table.deployments;
  ForEachRow(reader, [&](const SourcePlace& place) {
    const auto [entry, added] = deployments.try_emplace(
        std::string(reader.Field(id_column)),
        Deployment{place.row, std::string(reader.Field(location_column)), std::nullopt});
    if (!added) {
      throw FatalError(DescribePlace(place, ColumnLabel(fields.deployment_id)) + ": deployment " +
                       Quoted(entry->first) + " is given again (first in row " +
                       std::to_string(entry->second.row) + ")");
    }
  });
  return table;
}

}  // namespace

SourceFindings ReadCamtrapDp(const SourceOptions& options, PictureCollection& collection) {
  const PackageDescriptor package = OpenPackage(options.path);
  const std::string deployments_path = package.Resource(kDeploymentsResource).path;
  // Both resources are found before either is read, so that a refused one
  // is named at once.
  const std::string media_path = package.Resource(MediaResourceOf(package)).path;
  DeploymentTable table = ReadDeployments(deployments_path, options);
  Deployments& deployments = table.deployments;
  const std::string location_label = ColumnLabel(table.location_field);

  TableFile file(media_path);
  CsvReader reader(file, media_path, options.delimiter);
  const TableHeader header(reader);
  const CamtrapDpFields& fields = FieldsOfTable(header);
  const std::size_t deployment_column = header.Find(fields.deployment_id);
  // fileName is optional in Camtrap DP: without it, pictures have no names.
  RowPictures pictures(header, header.Has(fields.file_name) ? fields.file_name : "",
                       RowDates::InIsoForm(header, fields.timestamp), options.utc_offset);
  SourceFindings findings;
  findings.where = media_path;
  findings.found = ForEachRow(reader, [&](const SourcePlace& place) {
    const std::string_view deployment_id = reader.Field(deployment_column);
    const auto found = deployments.find(deployment_id);
    if (found == deployments.end()) {
      throw FatalError(DescribePlace(place, ColumnLabel(fields.deployment_id)) + ": " +
                       Quoted(deployment_id) + " is no deployment of " + deployments_path);
    }
    Deployment& deployment = found->second;
    const SourcePlace deployment_place{deployments_path, deployment.row};
    if (deployment.location.empty()) {
      collection.AddUnplaced(place, {},
                             "deployment " + Quoted(found->first) + " has no location in " +
                                 DescribePlace(deployment_place, location_label) +
                                 " (--location-field " + std::string(table.fields->location_id) +
                                 " takes its ID)");
      return;
    }
    // A location that is no place in the catalogue is left out with each
    // of its pictures.
    if (!deployment.id || *deployment.id == PictureCollection::kUnplaced) {
      deployment.id = collection.AddLocation(deployment.location, deployment_place, location_label);
    }
    pictures.Add(reader, place, *deployment.id, collection);
  });
  pictures.WarnOfUtcTimes(reader.name());
  return findings;
}

}  // namespace quill
