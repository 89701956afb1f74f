#include "quill/pictures/catalogue_line.h"

#include <array>
#include <cstring>

#include "base/iso_date.h"
#include "catalogue/catalogue_format.h"
#include "quill/pictures/catalogue_names.h"

namespace quill {
namespace {

constexpr std::size_t kLongestLine = kTimeColumn + kTimeWidth + 2;
// yyyy-mm-dd fills the year, month and day fields and the separators
// between them; hh:mm:ss fills the time's columns, one blank after them.
static_assert(kYearColumn + kIsoDateLength == kExaminedColumns);
static_assert(kExaminedColumns + 1 == kTimeColumn);
static_assert(kIsoTimeLength == kTimeWidth);

}  // namespace

void AppendCatalogueLine(std::string& out, std::string_view location, std::string_view picture,
                         PictureDate date) {
  std::array<char, kLongestLine> line;  // every byte is written before it is used
  std::memset(line.data(), ' ', kYearColumn);
  CopyName(line.data() + kLocationColumn, location);
  CopyName(line.data() + kPictureColumn, picture);
  char* at = PutPictureDate(line.data() + kYearColumn, date);
  at[0] = '\r';
  at[1] = '\n';
  out.append(line.data(), static_cast<std::size_t>(at + 2 - line.data()));
}

}  // namespace quill
