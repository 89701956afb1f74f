/*
 * Ends an oversized catalogue's run with a FatalError naming the limit.
 */
#include "base/picture_limit.h"

#include "base/fatal_error.h"

namespace quill {

void RejectTooManyPictures() {
  throw FatalError("AllPictures.txt holds more pictures than this program can count (2147483647)");
}

}  // namespace quill
