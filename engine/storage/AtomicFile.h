// SPDX-License-Identifier: MIT
#pragma once
// Replaces a file so that a process killed at any moment leaves the old or the new contents
// whole: a temporary file beside it (named after the pid, so two processes never share one),
// fsync, rename over the old file, fsync of the directory.

#include <functional>
#include <string>

namespace engine {

// False with errno set when any step failed; the temporary file is removed then.
bool replaceFileAtomically(const std::string& path, const std::string& text);

// Removes from `directory` the temporary files of replacements that never finished
// ("<name>.tmp<pid>" of a process that is gone, or of this one, which is not writing when it
// calls this) for every <name> that `owns` accepts. They never hold the only copy of anything:
// the rename had not happened.
void removeAbandonedTemporaries(const std::string& directory, const std::function<bool(const std::string& name)>& owns);

}  // namespace engine
