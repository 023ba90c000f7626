// SPDX-License-Identifier: MIT
#pragma once
// The game booted headless for measuring: director on the 480 x 320 design resolution, the
// generated assets, a silent recording sound backend, a recording host and a scratch store.

#include <string>

namespace bench {

// Sets the headless drivers on first use; resets the director's scenes every call.
void bootHeadless(float contentScaleFactor = 1.f);
// A scratch directory for files a benchmark writes, removed at exit.
const std::string& scratchDir();

}  // namespace bench
