#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue/catalogue_record.h"

namespace quill {

// The columns a full read examines at most; a shorter line reads as if it
// were extended with blanks up to here.
inline constexpr int kExaminedColumns = 62;

// Which number field failed, for the diagnostic.
enum class NumberFieldKind { kYear, kMonth, kDay };

// Reads one number field of `width` columns starting at `*position` of a line
// that holds at least `width` bytes from there. Only the blank (32) is a
// blank. A comma within the field ends it early and is consumed with it.
// Advances `*position` past the field. Returns false on any byte that is not
// a digit, a blank, one leading sign or that comma.
bool ReadNumberField(const char* line, int* position, int width, std::int32_t* value);

// Fills name, picture field and year from columns 1 to 56 (the survey read).
// `line_number` only names the line in the diagnostic; throws FatalError on a
// bad year.
void ReadSurveyFields(std::string_view line, std::int64_t line_number, CatalogueRecord& record);

// Fills every field of the record (the filing read); throws FatalError on a
// bad year, month or day.
void ReadAllFields(std::string_view line, std::int64_t line_number, CatalogueRecord& record);

}  // namespace quill
