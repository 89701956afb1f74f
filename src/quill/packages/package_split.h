#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quill {

// What `quill split-deployments` is asked to do.
struct SplitRequest {
  std::string package;           // PACKAGE: a package folder or its descriptor, UTF-8
  std::filesystem::path output;  // DIR
  bool force = false;            // an existing DIR is replaced
  std::int32_t threshold = 0;    // --days
  std::optional<int> offset;     // --utc-offset, in minutes east of UTC
};

// What became of one deployment of the package, for the report: its
// parts (1 for a deployment without media) and its days, counted with
// both ends (gap days are deployed days less operating days).
struct DeploymentOutcome {
  std::string id;
  std::size_t parts = 1;
  std::int64_t deployed_days = 0;
  std::int64_t operating_days = 0;
};

// Writes DIR as a complete Camtrap DP package: the package with each
// deployment cut into the parts in which its camera worked, by the rule of
// `quill periods`. The deployments table gets a row for each part; the
// media and observations tables every row byte for byte but for
// deploymentID, which names the part that holds the media's timestamp or
// the observation's media (or, without one, its eventStart); every other
// file of the package is copied byte for byte, datapackage.json with them.
// DIR is built under a temporary name beside it and put in place when it
// is complete. Warnings go to standard error. Throws FatalError, naming the
// file, the row and the field, for what cannot be split (and writes
// nothing): a media file without a readable timestamp, a deploymentID or
// mediaID that the package does not hold, an ID given twice; and for a DIR
// that is PACKAGE, lies inside it or holds it.
std::vector<DeploymentOutcome> SplitPackage(const SplitRequest& request);

}  // namespace quill
