#pragma once

#include <string>

namespace app {

// An output option's file must go into a folder that is there: checked before a run, so a long
// run does not end in "No such file or directory" and a lost result. False with an error naming
// the option and the missing folder.
bool outputFolderExists(const std::string& option, const std::string& file, std::string& error);

}  // namespace app
