// SPDX-License-Identifier: MIT
// Any bytes into the translation catalogue reader: a catalogue whose every entry is found again
// as it was read, or a reason, never a crash.
#include "engine/text/Catalogue.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto catalogue = engine::text::Catalogue::parse(text, &error);
    if (!catalogue) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const auto& entry : catalogue->entries()) {
        const std::string* found = catalogue->find(entry.id, entry.context);
        const bool translated = !entry.fuzzy && !entry.text.empty();
        if (translated != (found != nullptr) || (found && *found != entry.text)) std::abort();
    }
    return 0;
}
