// SPDX-License-Identifier: MIT
// Any bytes into the property-list reader: an object or nothing, never a crash.
#include "FuzzSupport.h"

#include "engine/files/FileUtils.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Value value = engine::FileUtils::getValueFromData(text, "fuzz");
    fuzz::touchAll(value);
    const engine::ValueMap map = engine::FileUtils::getValueMapFromData(text, "fuzz");
    // The dictionary reading must agree with the general one.
    if (map.empty() != (value.getType() != engine::Value::Type::Dictionary || value.asValueMap().empty())) std::abort();
    return 0;
}
