/*
 * Settles which spelling of a resource, a set of fields or a column to use, by asking the package
 * descriptor or the table header what it has. Each choice falls back to a fixed name when no
 * candidate is there.
 */
#include "quill/packages/camtrap_dp_tables.h"

namespace quill {
namespace {

constexpr std::string_view kMediaResource = "media";
constexpr std::string_view kOlderMediaResource = "multimedia";

}  // namespace

std::string_view MediaResourceOf(const PackageDescriptor& package) {
  if (!package.Has(kMediaResource) && package.Has(kOlderMediaResource)) return kOlderMediaResource;
  return kMediaResource;
}

const CamtrapDpFields& FieldsOfTable(const TableHeader& header) {
  if (!header.Has(kCamelCaseFields.deployment_id) && header.Has(kSnakeCaseFields.deployment_id)) {
    return kSnakeCaseFields;
  }
  return kCamelCaseFields;
}

std::string_view NameOfEither(const TableHeader& header,
                              std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (header.Has(name)) return name;
  }
  // `names` must hold at least one name, as this reads the first unconditionally.
  return *names.begin();
}

}  // namespace quill
