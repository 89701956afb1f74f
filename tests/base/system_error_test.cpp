/*
 * Checks the wording of system errors, alone and inside the FatalError that FailWithSystemError
 * throws.
 */
#include "base/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "base/fatal_error.h"

namespace quill {
namespace {

// A failed call that set no error number says so, instead of "Success".
TEST(SystemErrorTest, DescribesAFailureWithoutAnErrorNumberAsUnknown) {
  struct ErrorCase {
    int error;
    std::string text;
  };
  // The expected texts come from strerror because they differ between C libraries; only error 0
  // has a fixed wording here.
  for (const ErrorCase& test :
       {ErrorCase{0, "unknown error"}, ErrorCase{ENOSPC, std::strerror(ENOSPC)},
        ErrorCase{EIO, std::strerror(EIO)}}) {
    EXPECT_EQ(DescribeSystemError(test.error), test.text);
    try {
      FailWithSystemError("DateList.txt cannot be written", test.error);
      ADD_FAILURE() << "no failure thrown";
    } catch (const FatalError& failure) {
      EXPECT_EQ(std::string(failure.what()), "DateList.txt cannot be written: " + test.text);
    }
  }
}

}  // namespace
}  // namespace quill
