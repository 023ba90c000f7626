// SPDX-License-Identifier: MIT
#pragma once
// Pages that ship among the assets and open in the browser: the privacy policy, and the page
// that says where the game lives when the build names no store or social page.

#include <string>

namespace shipped_page {

// The page's file address ("file:///…/name.html", every byte but the unreserved ones and the
// path's slashes escaped), or "" when the assets lack it. In a browser: its name, an address
// beside the game's page.
std::string address(const std::string& file);

}  // namespace shipped_page
