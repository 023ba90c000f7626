// SPDX-License-Identifier: MIT
#pragma once
// Input scripts for scripted and recorded driving: one line "FRAME PEDALS" per change, FRAME the
// logic frame (frames since the program started) from which PEDALS (none, accelerate, reverse or
// both) hold. Blank lines and lines starting with '#' are ignored.

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

struct Pedals {
    bool accelerate = false;
    bool reverse = false;
    bool operator==(const Pedals& o) const { return accelerate == o.accelerate && reverse == o.reverse; }
    bool operator!=(const Pedals& o) const { return !(*this == o); }
};

const char* pedalsName(const Pedals& pedals);
std::optional<Pedals> pedalsFromName(const std::string& name);

class InputScript {
public:
    struct Entry {
        std::uint64_t frame;
        Pedals pedals;
    };

    // A recording of an hour with a change every frame stays well inside both.
    static constexpr std::size_t kMaxLineLength = 1024;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{16} << 20;

    // Nullopt with `error` set ("line 3: ...") on the first bad line; frames must not go back.
    // A line longer than kMaxLineLength or input past kMaxBytes is refused.
    static std::optional<InputScript> parse(std::istream& in, std::string& error);
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    // The pedals that hold at `frame` (none before the first entry).
    Pedals pedalsAt(std::uint64_t frame) const;
    // Appends an entry when the pedals differ from the last one's (or there is none yet).
    void append(std::uint64_t frame, Pedals pedals);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};
