#pragma once

#include <initializer_list>
#include <string_view>

#include "quill/packages/package_descriptor.h"
#include "quill/tables/table_header.h"

namespace quill {

// The resources of a Camtrap DP package that quill reads.
inline constexpr std::string_view kDeploymentsResource = "deployments";
inline constexpr std::string_view kObservationsResource = "observations";

// The resource of the media files: "media", or "multimedia" as packages of
// Camtrap DP 0.1.5 and before call it ("media" where the package has
// neither, for the message).
std::string_view MediaResourceOf(const PackageDescriptor& package);

// The names of the fields quill reads. Camtrap DP writes them in camelCase
// from version 0.1.6 on, in snake_case before (deployment_id,
// location_name, file_name, multimedia_id).
struct CamtrapDpFields {
  std::string_view deployment_id;
  std::string_view location_id;
  std::string_view location_name;
  std::string_view media_id;
  std::string_view timestamp;
  std::string_view file_name;
};
inline constexpr CamtrapDpFields kCamelCaseFields = {"deploymentID", "locationID", "locationName",
                                                     "mediaID",      "timestamp",  "fileName"};
inline constexpr CamtrapDpFields kSnakeCaseFields = {
    "deployment_id", "location_id", "location_name", "multimedia_id", "timestamp", "file_name"};

// The names a table of the package uses, told by its header: snake_case
// where it has a column deployment_id and none deploymentID, camelCase
// otherwise.
const CamtrapDpFields& FieldsOfTable(const TableHeader& header);

// The first of `names` that `header` has, or the first of them where it
// has none (whose refusal then lists the columns there are).
std::string_view NameOfEither(const TableHeader& header,
                              std::initializer_list<std::string_view> names);

}  // namespace quill
