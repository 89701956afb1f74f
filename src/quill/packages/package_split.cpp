#include "quill/packages/package_split.h"

#include <algorithm>
#include <exception>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "base/fatal_error.h"
#include "quill/packages/camtrap_dp_tables.h"
#include "quill/packages/deployment_table.h"
#include "quill/packages/id_hashes.h"
#include "quill/packages/media_rows.h"
#include "quill/packages/package_copy.h"
#include "quill/packages/package_descriptor.h"
#include "quill/pictures/catalogue_names.h"
#include "quill/pictures/source_place.h"
#include "quill/system/file_paths.h"
#include "quill/system/messages.h"
#include "quill/system/output_folder.h"
#include "quill/system/progress.h"
#include "quill/system/thread_joiner.h"
#include "quill/tables/csv_reader.h"
#include "quill/tables/csv_writer.h"
#include "quill/tables/table_file.h"
#include "quill/tables/table_header.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

constexpr char kDelimiter = ',';
// The fewest bytes a row of media or observations is taken to have, for
// the room kept for their IDs' hashes before they are read.
constexpr std::uintmax_t kShortestRow = 48;
// The most deployments a warning names; it counts the others.
constexpr std::size_t kMostNamedDeployments = 10;
// Observations ahead whose media are asked for early.
constexpr std::size_t kLookAhead = 8;

// A table of the package, read with its bytes kept.
struct PackageTable {
  explicit PackageTable(const std::string& path)
      : file(path),
        reader(file, path, kDelimiter, CsvReader::Parsing::kAhead, CsvReader::TableBytes::kKept),
        header(reader) {}

  TableFile file;
  CsvReader reader;
  TableHeader header;
};

// Room for the IDs of a table of about this many bytes.
std::size_t RowsToExpect(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(PathFromUtf8(path), error);
  return error ? 0 : static_cast<std::size_t>(size / kShortestRow);
}

// Where a part of the package lies below its folder.
fs::path RelativePath(const std::string& path, const std::string& folder) {
  return PathFromUtf8(path).lexically_relative(PathFromUtf8(folder)).lexically_normal();
}

// Whether `inner` is `outer` or lies inside it.
bool LiesWithin(const fs::path& inner, const fs::path& outer) {
  auto at = inner.begin();
  for (const fs::path& part : outer) {
    if (part.empty()) continue;  // a trailing separator
    if (at == inner.end() || *at != part) return false;
    ++at;
  }
  return true;
}

fs::path CanonicalPath(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::absolute(path) : canonical;
}

// DIR may not be PACKAGE, lie inside it, or hold it: a copy of a folder
// into itself never ends, and --force would remove the package.
void CheckOutputPlace(const fs::path& output, const std::string& folder) {
  const fs::path package = CanonicalPath(PathFromUtf8(folder));
  const fs::path place = CanonicalPath(output);
  const std::string shown = Utf8FromPath(output);
  if (place == package) {
    throw FatalError(shown + " is the package itself: the split package must be written elsewhere");
  }
  if (LiesWithin(place, package)) {
    throw FatalError(shown + " lies inside the package " + folder +
                     ": the split package must be written elsewhere");
  }
  if (LiesWithin(package, place)) {
    throw FatalError(shown + " holds the package " + folder +
                     ": the split package must be written elsewhere");
  }
}

[[noreturn]] void RefuseDeployment(const CsvReader& reader, std::string_view column,
                                   std::string_view id, const DeploymentTable& deployments) {
  throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column)) + ": " +
                   Quoted(id) + " is no deployment of " + deployments.path());
}

[[noreturn]] void RefuseRepeat(const CsvReader& reader, std::string_view column,
                               std::string_view id, std::uint64_t first_row) {
  throw FatalError(DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column)) + ": " +
                   Quoted(id) + " is given again (first in row " + std::to_string(first_row) + ")");
}

// Writes `record` with the field at `column` given `value`, every other
// byte as it was.
void WriteWithField(const CsvReader& reader, std::size_t column, std::string_view value,
                    std::string& scratch, ByteSink& sink) {
  const std::string_view record = reader.RecordBytes();
  const std::string_view field = reader.FieldBytes(column);
  const auto begin = static_cast<std::size_t>(field.data() - record.data());
  scratch.clear();
  AppendCsvField(value, scratch);
  sink.Write(record.substr(0, begin));
  sink.Write(scratch);
  sink.Write(record.substr(begin + field.size()));
}

// The columns of the media table that the split reads.
struct MediaColumns {
  std::size_t deployment = 0;
  std::size_t timestamp = 0;
  std::size_t id = 0;
  std::string_view deployment_name;
  std::string_view timestamp_name;
  std::string_view id_name;

  explicit MediaColumns(const TableHeader& header) {
    const CamtrapDpFields& fields = FieldsOfTable(header);
    deployment_name = fields.deployment_id;
    timestamp_name = fields.timestamp;
    id_name = fields.media_id;
    deployment = header.Find(deployment_name);
    timestamp = header.Find(timestamp_name);
    id = header.Find(id_name);
  }
};

// The columns of the observations table that the split reads.
struct ObservationColumns {
  std::size_t id = 0;
  std::size_t deployment = 0;
  std::size_t media = 0;
  std::size_t event_start = 0;
  std::string_view id_name;
  std::string_view deployment_name;
  std::string_view media_name;
  std::string_view event_start_name;

  explicit ObservationColumns(const TableHeader& header) {
    const CamtrapDpFields& fields = FieldsOfTable(header);
    id_name = NameOfEither(header, {"observationID", "observation_id"});
    deployment_name = fields.deployment_id;
    media_name = fields.media_id;
    // Camtrap DP before 1.0 gives an observation its timestamp.
    event_start_name = NameOfEither(header, {"eventStart", "timestamp"});
    id = header.Find(id_name);
    deployment = header.Find(deployment_name);
    media = header.Find(media_name);
    event_start = header.Find(event_start_name);
  }
};

// The part of `deployment` that holds the instant `instant`, or the
// nearest one; `outside` says when none holds it.
std::size_t PartAt(const Deployment& deployment, std::int64_t instant, bool& outside) {
  std::size_t nearest = 0;
  std::int64_t distance = -1;
  for (std::size_t part = 0; part < deployment.cut.parts.size(); ++part) {
    const DeploymentPart& cut = deployment.cut.parts[part];
    const std::int64_t away = instant < cut.start_instant ? cut.start_instant - instant
                              : instant > cut.end_instant ? instant - cut.end_instant
                                                          : 0;
    if (distance < 0 || away < distance) {
      nearest = part;
      distance = away;
    }
  }
  outside = distance > 0;
  return nearest;
}

// Finds deployments by their IDs, the one found last first: media and
// observations come deployment by deployment.
class DeploymentFinder {
 public:
  explicit DeploymentFinder(const DeploymentTable& table) : table_(table) {}
  std::uint32_t Find(std::string_view id) {
    if (found_ != NameIndex::kNotFound && id == last_) return found_;
    found_ = table_.Find(id);
    last_ = id;
    return found_;
  }

 private:
  const DeploymentTable& table_;
  std::string last_;
  std::uint32_t found_ = NameIndex::kNotFound;
};

// The split, pass by pass: the media read for their days and the places of
// their deploymentID fields, the deployments cut, then the media and
// observations written (side by side where the system has threads), the
// deployments, and the other files copied.
class Split {
 public:
  Split(const SplitRequest& request, const PackageDescriptor& package)
      : request_(request),
        package_(package),
        deployments_path_(package.Resource(kDeploymentsResource).path),
        media_path_(package.Resource(MediaResourceOf(package)).path),
        observations_path_(package.Resource(kObservationsResource).path),
        times_(request.offset),
        media_times_(request.offset),
        observation_times_(request.offset),
        deployments_(deployments_path_, times_) {}

  void ReadMedia();
  void CutDeployments();
  void WriteTables(OutputFolder& output);
  void CopyOtherFiles(OutputFolder& output) {
    CopyPackageFiles(
        PathFromUtf8(package_.folder()),
        {Relative(deployments_path_), Relative(media_path_), Relative(observations_path_)}, output);
  }
  void WarnOfWhatWasMet() const;
  std::vector<DeploymentOutcome> Outcomes() const;

 private:
  fs::path Relative(const std::string& path) const { return RelativePath(path, package_.folder()); }
  // Where the media table holds the timestamps that the deployments table
  // writes: each part's first and last of a deployment that changes, in
  // the table's order, none twice.
  std::vector<TimestampPlace> TimestampsToWrite() const;
  // Gives the parts their first and last timestamps, the values of the
  // fields at `places` (as TimestampsToWrite gave them).
  void TakeTimestamps(const std::vector<TimestampPlace>& places,
                      const std::vector<std::string>& fields);
  // The media IDs whose hashes repeat, told apart by their bytes in a
  // second reading of the media.
  void CheckMediaIds();
  void WriteObservations(ByteSink& sink);
  void CheckObservationIds();
  // The media taken outside their deployment's own start and end, and
  // the deployments they widened.
  void WarnOfMediaOutside() const;
  // The part of deployment `number` that the observation `reader` holds
  // belongs to: its media's, or the one that holds its eventStart.
  std::size_t PartOfObservation(const CsvReader& reader, const ObservationColumns& columns,
                                std::uint32_t number);

  const SplitRequest& request_;
  const PackageDescriptor& package_;
  std::string deployments_path_;
  std::string media_path_;
  std::string observations_path_;
  // The dates of the deployments' bounds and of the media in their first
  // reading, which counts the times in Z; of the media read again for their
  // IDs; of the observations.
  LocalTimes times_;
  LocalTimes media_times_;
  LocalTimes observation_times_;
  DeploymentTable deployments_;
  MediaRows media_rows_;
  MediaIndex media_index_;
  RepeatedIds media_ids_;
  RepeatedIds observation_ids_;
  // The media whose IDs' hashes repeat, by their IDs' bytes, for the
  // observations that name them.
  std::unordered_map<std::string, MediaIndex::Media> shared_media_;
  std::uint64_t outside_ = 0;  // observations outside every part of their deployment
};

void Split::ReadMedia() {
  PackageTable table(media_path_);
  CsvReader& reader = table.reader;
  const MediaColumns columns(table.header);
  const std::size_t rows = RowsToExpect(media_path_);
  media_index_.Reserve(rows);
  media_rows_.Reserve(rows);
  DeploymentFinder finder(deployments_);
  std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("reading " + media_path_, "rows");
  std::uint64_t record_begin = 0;  // in the table
  std::uint64_t record_end = reader.RecordBytes().size();
  // Where the table holds a field of the record.
  const auto place_of = [&](std::size_t column) {
    const std::string_view field = reader.FieldBytes(column);
    const auto offset = static_cast<std::uint64_t>(field.data() - reader.RecordBytes().data());
    return TimestampPlace{record_begin + offset, static_cast<std::uint32_t>(field.size())};
  };
  while (reader.ReadRecord()) {
    record_begin = record_end;
    record_end += reader.RecordBytes().size();
    if (reader.IsBlank()) continue;
    const std::string_view deployment_id = reader.Field(columns.deployment);
    const std::uint32_t deployment = finder.Find(deployment_id);
    if (deployment == NameIndex::kNotFound) {
      RefuseDeployment(reader, columns.deployment_name, deployment_id, deployments_);
    }
    const PackageTime time =
        ReadPackageTimeField(reader, columns.timestamp, columns.timestamp_name, times_);
    const PictureRow day = DeploymentDay(time.year, time.month, time.day);
    Deployment& owner = deployments[deployment];
    owner.media_days.Add(day, time.instant, place_of(columns.timestamp));
    if (time.instant < owner.start.instant || time.instant > owner.end.instant) {
      ++owner.media_outside;
    }
    const TimestampPlace field = place_of(columns.deployment);
    media_rows_.Add(field.begin, field.size, deployment, day.day_number);
    media_index_.Add(reader.Field(columns.id), deployment, day.day_number);
    progress.Update(reader.row_number());
  }
}

void Split::CutDeployments() {
  std::vector<PictureRow> rows;
  PeriodList periods;
  for (Deployment& deployment : deployments_.deployments()) {
    const DeploymentBounds bounds{
        DeploymentDay(deployment.start.year, deployment.start.month, deployment.start.day),
        DeploymentDay(deployment.end.year, deployment.end.month, deployment.end.day),
        deployment.start.instant, deployment.end.instant};
    CutDeployment(bounds, deployment.media_days, request_.threshold, rows, periods, deployment.cut);
    deployment.media_days = MediaDays();  // its room is no longer needed
    deployment.parts.resize(deployment.cut.parts.size());
  }
  deployments_.NameParts();
}

void Split::WriteTables(OutputFolder& output) {
  const std::unique_ptr<ByteSink> media = output.CreateFile(Relative(media_path_));
  const std::unique_ptr<ByteSink> observations = output.CreateFile(Relative(observations_path_));
  // The media are written from the places read the first time, on a
  // thread of their own where there are threads, while the media index is
  // sorted and the observations are written. A refusal of the media comes
  // first.
  const std::vector<TimestampPlace> timestamps = TimestampsToWrite();
  std::vector<std::string> timestamp_fields;
  std::exception_ptr media_failure;
  std::exception_ptr failure;
  {
    ThreadJoiner joiner;
    joiner.Start([&] {
      try {
        TableFile file(media_path_);
        timestamp_fields = WriteMediaTable(file, media_path_, media_rows_,
                                           deployments_.deployments(), timestamps, *media);
        media_rows_ = MediaRows();  // its room is no longer needed
        media->Finish();
      } catch (...) {
        media_failure = std::current_exception();
      }
    });
    try {
      media_ids_.KeepRepeats(media_index_.EndAdding());
      if (media_ids_.HasRepeats()) CheckMediaIds();
      WriteObservations(*observations);
      CheckObservationIds();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (media_failure) std::rethrow_exception(media_failure);
  if (failure) std::rethrow_exception(failure);
  TakeTimestamps(timestamps, ReadFieldValues(timestamp_fields, kDelimiter));
  const std::unique_ptr<ByteSink> sink = output.CreateFile(Relative(deployments_path_));
  deployments_.Write(request_.threshold, *sink);
  sink->Finish();
}

std::vector<TimestampPlace> Split::TimestampsToWrite() const {
  std::vector<TimestampPlace> places;
  for (const Deployment& deployment : deployments_.deployments()) {
    if (!deployment.IsChanged()) continue;
    for (const DeploymentPart& part : deployment.cut.parts) {
      places.push_back(part.first_timestamp);
      places.push_back(part.last_timestamp);
    }
  }
  const auto before = [](const TimestampPlace& a, const TimestampPlace& b) {
    return a.begin < b.begin;
  };
  std::sort(places.begin(), places.end(), before);
  places.erase(std::unique(places.begin(), places.end(),
                           [](const TimestampPlace& a, const TimestampPlace& b) {
                             return a.begin == b.begin;
                           }),
               places.end());
  return places;
}

void Split::TakeTimestamps(const std::vector<TimestampPlace>& places,
                           const std::vector<std::string>& fields) {
  const auto value_at = [&](const TimestampPlace& place) -> const std::string& {
    const auto at = std::lower_bound(
        places.begin(), places.end(), place,
        [](const TimestampPlace& a, const TimestampPlace& b) { return a.begin < b.begin; });
    return fields[static_cast<std::size_t>(at - places.begin())];
  };
  for (Deployment& deployment : deployments_.deployments()) {
    if (!deployment.IsChanged()) continue;
    for (std::size_t part = 0; part < deployment.parts.size(); ++part) {
      const DeploymentPart& cut = deployment.cut.parts[part];
      deployment.parts[part].first_timestamp = value_at(cut.first_timestamp);
      deployment.parts[part].last_timestamp = value_at(cut.last_timestamp);
    }
  }
}

void Split::CheckMediaIds() {
  PackageTable table(media_path_);
  CsvReader& reader = table.reader;
  const MediaColumns columns(table.header);
  DeploymentFinder finder(deployments_);
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) continue;
    const std::string_view id = reader.Field(columns.id);
    if (!media_ids_.SharesHash(id)) continue;
    if (const std::uint64_t first = media_ids_.FirstRowOf(id, reader.row_number()); first != 0) {
      RefuseRepeat(reader, columns.id_name, id, first);
    }
    // The observations that name it find it by its bytes.
    const PackageTime time = ReadPackageTime(reader.Field(columns.timestamp), media_times_);
    shared_media_.try_emplace(
        std::string(id),
        MediaIndex::Media{0, finder.Find(reader.Field(columns.deployment)),
                          DeploymentDay(time.year, time.month, time.day).day_number});
  }
}

std::size_t Split::PartOfObservation(const CsvReader& reader, const ObservationColumns& columns,
                                     std::uint32_t number) {
  const std::vector<Deployment>& deployments = deployments_.deployments();
  const Deployment& deployment = deployments[number];
  const std::string_view media = reader.Field(columns.media);
  const auto place = [&reader](std::string_view column) {
    return DescribePlace({reader.name(), reader.row_number()}, ColumnLabel(column));
  };
  if (media.empty()) {
    const PackageTime time = ReadPackageTimeField(reader, columns.event_start,
                                                  columns.event_start_name, observation_times_);
    bool outside = false;
    const std::size_t part = PartAt(deployment, time.instant, outside);
    if (outside) ++outside_;
    return part;
  }
  const MediaIndex::Media* found = media_index_.Find(media);
  if (found != nullptr && media_ids_.HasRepeats() && media_ids_.SharesHash(media)) {
    const auto exact = shared_media_.find(std::string(media));
    found = exact == shared_media_.end() ? nullptr : &exact->second;
  }
  if (found == nullptr) {
    throw FatalError(place(columns.media_name) + ": " + Quoted(media) + " is no media of " +
                     media_path_);
  }
  if (found->deployment != number) {
    throw FatalError(place(columns.media_name) + ": media " + Quoted(media) +
                     " belongs to deployment " + Quoted(deployments[found->deployment].id) +
                     ", not to " + Quoted(deployment.id));
  }
  return PartOfDay(deployment.cut, found->day);
}

void Split::WriteObservations(ByteSink& sink) {
  PackageTable table(observations_path_);
  CsvReader& reader = table.reader;
  const ObservationColumns columns(table.header);
  observation_ids_.Reserve(RowsToExpect(observations_path_));
  sink.Write(reader.RecordBytes());
  DeploymentFinder finder(deployments_);
  const std::vector<Deployment>& deployments = deployments_.deployments();
  Progress progress("writing the observations of " + observations_path_, "rows");
  std::string scratch;
  while (reader.ReadRecord()) {
    progress.Update(reader.row_number());
    media_index_.PrefetchDirectory(reader.FieldAhead(2 * kLookAhead, columns.media));
    media_index_.Prefetch(reader.FieldAhead(kLookAhead, columns.media));
    if (reader.IsBlank()) {
      sink.Write(reader.RecordBytes());
      continue;
    }
    observation_ids_.Add(reader.Field(columns.id));
    const std::string_view deployment_id = reader.Field(columns.deployment);
    const std::uint32_t number = finder.Find(deployment_id);
    if (number == NameIndex::kNotFound) {
      RefuseDeployment(reader, columns.deployment_name, deployment_id, deployments_);
    }
    const Deployment& deployment = deployments[number];
    if (!deployment.IsChanged() ||
        (!deployment.IsSplit() && !reader.Field(columns.media).empty())) {
      sink.Write(reader.RecordBytes());
      continue;
    }
    const std::size_t part = PartOfObservation(reader, columns, number);
    if (deployment.IsSplit()) {
      WriteWithField(reader, columns.deployment, deployment.parts[part].id, scratch, sink);
    } else {
      sink.Write(reader.RecordBytes());
    }
  }
  sink.Finish();
}

void Split::CheckObservationIds() {
  observation_ids_.EndFirstReading();
  if (!observation_ids_.HasRepeats()) return;
  // Hashes repeat: the observations are read once more, for the IDs'
  // bytes.
  PackageTable table(observations_path_);
  CsvReader& reader = table.reader;
  const ObservationColumns columns(table.header);
  while (reader.ReadRecord()) {
    if (reader.IsBlank()) continue;
    const std::string_view id = reader.Field(columns.id);
    if (const std::uint64_t first = observation_ids_.FirstRowOf(id, reader.row_number());
        first != 0) {
      RefuseRepeat(reader, columns.id_name, id, first);
    }
  }
}

void Split::WarnOfWhatWasMet() const {
  for (const std::string& warning : deployments_.warnings()) WriteMessage(warning);
  WarnOfMediaOutside();
  times_.WarnOfUtcTimes({});
  if (outside_ > 0) {
    WriteMessage(
        std::to_string(outside_) + (outside_ == 1 ? " observation lies" : " observations lie") +
        " outside every part of " + (outside_ == 1 ? "its" : "their") + " deployment and " +
        (outside_ == 1 ? "is" : "are") + " given to the nearest part");
  }
}

void Split::WarnOfMediaOutside() const {
  std::uint64_t media = 0;
  std::vector<const Deployment*> widened;
  for (const Deployment& deployment : deployments_.deployments()) {
    if (deployment.media_outside == 0) continue;
    media += deployment.media_outside;
    widened.push_back(&deployment);
  }
  if (media == 0) return;
  std::string names;
  const std::size_t named = std::min(widened.size(), kMostNamedDeployments);
  for (std::size_t at = 0; at < named; ++at) {
    if (at > 0) names += at + 1 == widened.size() ? " and " : ", ";
    names += Quoted(widened[at]->id);
  }
  if (widened.size() > named) names += " and " + std::to_string(widened.size() - named) + " more";
  const bool one_media = media == 1;
  const char* deployments = one_media             ? "its deployment "
                            : widened.size() == 1 ? "their deployment "
                                                  : "their deployments ";
  WriteMessage(std::to_string(media) + (one_media ? " media lies" : " media lie") +
               " outside the start and end of " + deployments + names +
               (one_media ? "; the part that holds it starts or ends at it instead"
                          : "; the parts that hold them start or end at them instead"));
}

std::vector<DeploymentOutcome> Split::Outcomes() const {
  std::vector<DeploymentOutcome> outcomes;
  for (const Deployment& deployment : deployments_.deployments()) {
    outcomes.push_back({deployment.id, std::max<std::size_t>(deployment.parts.size(), 1),
                        deployment.cut.deployed_days, deployment.cut.operating_days});
  }
  return outcomes;
}

}  // namespace

std::vector<DeploymentOutcome> SplitPackage(const SplitRequest& request) {
  const PackageDescriptor package = OpenPackage(request.package);
  CheckOutputPlace(request.output, package.folder());
  Split split(request, package);
  OutputFolder output(request.output, request.force);
  split.ReadMedia();
  split.CutDeployments();
  split.WriteTables(output);
  split.CopyOtherFiles(output);
  output.Finish();
  split.WarnOfWhatWasMet();
  return split.Outcomes();
}

}  // namespace quill
