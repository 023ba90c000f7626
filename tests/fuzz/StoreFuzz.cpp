// Any bytes as the settings file: read as a whole, or moved aside byte for byte with only defaults.
#include "FuzzSupport.h"

#include "engine/storage/UserDefault.h"

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = fuzz::scratch() / "store";
    std::error_code ec;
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
    if (movedAside && fs::exists(dir / engine::UserDefault::kFileName)) std::abort();
    return 0;
}
