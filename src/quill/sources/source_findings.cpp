/*
 * Builds the messages that tell the user why a source gave nothing, or which files were skipped
 * for their extension. Both public functions work only from the findings passed in, plus the
 * collection's counts of undated and unplaced entries, and change neither. They share the helpers
 * that total the passed-over files and list their extensions, so both word that list alike.
 */
#include "quill/sources/source_findings.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "quill/system/messages.h"

namespace quill {
namespace {

// The extensions named in full; the others are counted together.
constexpr std::size_t kExtensionsNamed = 8;

// "10 .txt, 2 .cr2, 1 without an extension": the most frequent first.
std::string PassedOverExtensions(const std::map<std::string, std::uint64_t>& passed_over) {
  // The map is ordered by extension, so its pairs are copied to be ordered by count. The stable
  // sort keeps extensions with equal counts in the map's order, so the same findings give the same
  // text.
  std::vector<std::pair<std::string, std::uint64_t>> sorted(passed_over.begin(), passed_over.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string text;
  std::uint64_t others = 0;
  std::size_t other_kinds = 0;
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const auto& [extension, count] = sorted[i];
    // Past the eighth extension only totals are kept: with ten extensions whose last two count 2
    // and 1 files, the text ends in " and 3 of 2 other extensions".
    if (i >= kExtensionsNamed) {
      others += count;
      ++other_kinds;
      continue;
    }
    if (!text.empty()) text += ", ";
    // Extensions are held without their dot, and an empty key stands for files that have none.
    text +=
        std::to_string(count) + (extension.empty() ? " without an extension" : " ." + extension);
  }
  if (other_kinds > 0) {
    text += " and " + std::to_string(others) + " of " + std::to_string(other_kinds) +
            " other extensions";
  }
  return text;
}

std::uint64_t PassedOverCount(const SourceFindings& findings) {
  std::uint64_t count = 0;
  for (const auto& [extension, files] : findings.passed_over) count += files;
  return count;
}

}  // namespace

std::string DescribeNothingFound(const SourceFindings& findings,
                                 const PictureCollection& collection, const char* what) {
  std::string message = std::string("no ") + what + " to write: ";
  // Three rows of a table give "all 3 rows of", a single one "the one row of", and the verb
  // follows the same test.
  if (findings.found > 0) {
    const char* const items = findings.is_folder ? " media files under " : " rows of ";
    const char* const item = findings.is_folder ? "the one media file under " : "the one row of ";
    message += findings.found == 1 ? item : "all " + std::to_string(findings.found) + items;
    message += findings.where + (findings.found == 1 ? " was" : " were") + " left out (" +
               std::to_string(collection.undated_count()) + " undated, " +
               std::to_string(collection.unplaced_count()) + " unplaced)";
    return message;
  }
  if (!findings.is_folder) return message + findings.where + " has no rows below its header";
  message += "no media file lies in " + findings.where +
             " or the folders below it, of the extensions read (";
  for (std::size_t i = 0; i < findings.extensions.size(); ++i) {
    message += (i == 0 ? "" : ", ") + findings.extensions[i];
  }
  message += ", in any case; --ext names others)";
  const std::uint64_t passed = PassedOverCount(findings);
  if (passed > 0) {
    message += "; " + CountOf(passed, "file was", "files were") + " passed over for " +
               (passed == 1 ? "its" : "their") +
               " extension: " + PassedOverExtensions(findings.passed_over);
  }
  return message;
}

std::string DescribePassedOver(const SourceFindings& findings) {
  const std::uint64_t passed = PassedOverCount(findings);
  if (passed == 0) return {};
  return CountOf(passed, "file", "files") + " under " + findings.where +
         (passed == 1 ? " was passed over for its" : " were passed over for their") +
         " extension: " + PassedOverExtensions(findings.passed_over) +
         " (--ext names the extensions to read)";
}

}  // namespace quill
