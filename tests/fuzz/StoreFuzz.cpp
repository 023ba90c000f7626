// SPDX-License-Identifier: MIT
// Any bytes as the settings file: read as a whole, or moved aside byte for byte with only the
// entries that were whole lines of it carried over.
#include "FuzzSupport.h"

#include "engine/storage/UserDefault.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// Writes the input as the settings file of an empty folder, opens a store on it, and judges the
// result by the files then in the folder. A file with .corrupt- in its name means the store
// refused the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = fuzz::scratch() / "store";
    std::error_code ec;
    // A file moved aside for an earlier input would otherwise be compared with this one.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    fuzz::writeFile(dir / engine::UserDefault::kFileName, data, size);
    engine::UserDefault store(dir.string());
    (void)store.getBoolForKey("isSoundEnable");
    (void)store.getIntegerForKey("sessionTime");
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        movedAside = true;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        if (kept.str() != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    }
    if (movedAside && fs::exists(dir / engine::UserDefault::kFileName)) {
        // The added line break lets the first line match as well. An entry counts as whole only
        // when a line break follows it, so "int a 1" cut off at the end of the input must not be
        // carried over.
        const std::string input = "\n" + std::string(reinterpret_cast<const char*>(data), size);
        std::ifstream fresh(dir / engine::UserDefault::kFileName, std::ios::binary);
        for (std::string line; std::getline(fresh, line);) {
            // Only entry lines of these two types are checked. Other lines in the new file need
            // not come from the input.
            if (line.rfind("bool ", 0) != 0 && line.rfind("int ", 0) != 0) continue;
            if (input.find("\n" + line + "\n") == std::string::npos) std::abort();
        }
    }
    return 0;
}
