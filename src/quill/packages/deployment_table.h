#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quill/packages/deployment_cut.h"
#include "quill/packages/package_time.h"
#include "quill/pictures/name_index.h"
#include "quill/system/output_file.h"

namespace quill {

// One part of a deployment as it is written.
struct WrittenPart {
  std::string id;
  // The timestamps of its first and last media, as the media table writes
  // them, once the media are written.
  std::string first_timestamp;
  std::string last_timestamp;
};

// One deployment of the table: its row, its ID and bounds, the bytes of
// its fields as the table holds them, and what the cut makes of it.
struct Deployment {
  std::uint64_t row = 0;
  std::string id;
  std::string start_text;
  std::string end_text;
  std::string comments;
  PackageTime start;
  PackageTime end;
  std::vector<std::string> field_bytes;
  std::string line_end;

  MediaDays media_days;
  // Its media taken before its start or after its end.
  std::uint64_t media_outside = 0;
  DeploymentCut cut;
  std::vector<WrittenPart> parts;  // one for each part of the cut

  // Whether it is written as more than one row.
  bool IsSplit() const { return parts.size() > 1; }
  // Whether any of its rows is written otherwise than it was: whether it
  // is split, or its one part starts or ends elsewhere than the deployment.
  bool IsChanged() const {
    return IsSplit() || (!cut.parts.empty() &&
                         (cut.parts.front().starts_at_media || cut.parts.back().ends_at_media));
  }
};

// The deployments table of a Camtrap DP package: read whole (a package
// has some hundreds of deployments), and written anew with each deployment
// cut into its parts, every other byte as it was.
class DeploymentTable {
 public:
  // Reads the table at `path`, its dates taken by `times`.
  // Throws FatalError, naming the file, the row and the field, for a
  // deployment without an ID, an ID given twice, and a start or end that
  // is missing or cannot be read.
  DeploymentTable(const std::string& path, LocalTimes& times);

  const std::string& path() const { return path_; }
  std::vector<Deployment>& deployments() { return deployments_; }
  const std::vector<Deployment>& deployments() const { return deployments_; }
  // The deployment with `id`, or NameIndex::kNotFound.
  std::uint32_t Find(std::string_view id) const { return ids_.Find(id); }

  // Gives each part of every deployment its ID: the deployment's own for
  // a deployment of one part; otherwise `<deploymentID>_i`, numbered from
  // 1, passing over a number whose ID the table holds already or has given
  // to another part, with a warning that names them.
  void NameParts();
  // The warnings of NameParts, to be given once the split is done.
  const std::vector<std::string>& warnings() const { return warnings_; }

  // Writes the table: each deployment of k > 1 parts as k rows, with its
  // parts' IDs, starts and ends, and with deploymentComments saying which
  // part of the k it is, split at gaps of more than `threshold` days; a
  // start or end that the cut moved to the first or last media with a
  // comment that says so; every other field, row and byte as it was.
  void Write(std::int32_t threshold, ByteSink& sink) const;

 private:
  struct Columns {
    std::size_t id = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    std::optional<std::size_t> comments;  // none: the column is added
    std::string comments_name;
  };

  void WriteDeployment(const Deployment& deployment, std::int32_t threshold,
                       std::string& row) const;
  // Field `column` of the row of `part`.
  void AppendPartField(const Deployment& deployment, std::size_t part, std::size_t column,
                       std::int32_t threshold, std::string& row) const;

  std::string path_;
  Columns columns_;
  // A row after the header: a deployment, or a blank row as the table
  // holds it.
  struct TableRow {
    std::optional<std::uint32_t> deployment;
    std::string bytes;  // of a blank row
  };

  std::string header_bytes_;  // the header row, as the table holds it
  std::vector<TableRow> rows_;
  std::vector<Deployment> deployments_;
  NameIndex ids_;
  std::vector<std::string> warnings_;
};

}  // namespace quill
