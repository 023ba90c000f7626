// SPDX-License-Identifier: MIT
// Any bytes as a best-run file: refused with a reason, or read as a run that writes back to a
// file read the same way.
#include "game/records/BestRunFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A stock level's run, or a player's course's when the input's first byte says so.
    const std::string records = size > 0 && data[0] % 2 ? "course-0123456789abcdef" : "3";
    std::string error;
    const auto run = BestRunFile::parse(std::string(reinterpret_cast<const char*>(data), size), records, error);
    if (!run) {
        if (error.empty()) std::abort();
        return 0;
    }
    const auto again = BestRunFile::parse(BestRunFile::format(*run), records, error);
    if (!again || again->seconds != run->seconds || again->loads != run->loads ||
        again->track.entries().size() != run->track.entries().size())
        std::abort();
    return 0;
}
