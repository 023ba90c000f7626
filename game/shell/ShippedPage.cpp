// SPDX-License-Identifier: MIT
#include "game/shell/ShippedPage.h"

#include "engine/files/FileUtils.h"

#include <cctype>
#include <filesystem>

namespace shipped_page {

std::string address(const std::string& file) {
    const std::string path = engine::FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) return "";
#ifdef __EMSCRIPTEN__
    // The packed copy has no address a browser can reach; the page is served beside the game's.
    return std::filesystem::path(file).filename().string();
#else
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    std::string url = "file://";
    const char* hex = "0123456789ABCDEF";
    for (unsigned char c : ec ? path : absolute) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
#endif
}

}  // namespace shipped_page
