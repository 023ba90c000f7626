#pragma once
// Replaces a file so that a process killed at any moment leaves the old or the new contents
// whole: a temporary file beside it (named after the pid, so two processes never share one),
// fsync, rename over the old file, fsync of the directory.

#include <string>

namespace engine {

// False with errno set when any step failed; the temporary file is removed then.
bool replaceFileAtomically(const std::string& path, const std::string& text);

} // namespace engine
