#pragma once

#include <functional>
#include <string>

namespace quill {

// Runs `work`, a command's work in the folder `folder` (UTF-8, as the
// command line gives it; empty for the working folder). A FatalError there
// ends the work in that folder alone: its message goes to standard error
// after the folder's name ("survey-2019: AllPictures.txt, line 3: ...",
// since the core's messages name the file alone, as quillanderby's do),
// and false is returned.
//
// Besides RunQuill, this is the one place where quill catches a
// FatalError: quill periods goes on with the folders after one that
// failed, which RunQuill, where a command ends, cannot do for it; and quill
// thresholds names its folder as quill periods does.
bool RunInFolder(const std::string& folder, const std::function<void()>& work);

}  // namespace quill
