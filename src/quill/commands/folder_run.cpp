/*
 * Runs one folder's work and turns a FatalError into a message and false; any other exception
 * passes on to the caller.
 */
#include "quill/commands/folder_run.h"

#include "base/fatal_error.h"
#include "quill/system/messages.h"

namespace quill {

bool RunInFolder(const std::string& folder, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const FatalError& failure) {
    WriteMessage(folder.empty() ? std::string(failure.what()) : folder + ": " + failure.what());
    return false;
  }
}

}  // namespace quill
