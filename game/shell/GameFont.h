// SPDX-License-Identifier: MIT
#pragma once
// The one typeface of every caption, counter and title.
inline constexpr const char* kGameFont = "FORTE.TTF";
