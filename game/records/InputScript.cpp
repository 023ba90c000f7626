// SPDX-License-Identifier: MIT
#include "game/records/InputScript.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

// Reads, queries and extends a pedal track, a list of entries that each say which pedals are held
// from a frame onwards. load checks the path and size, then gives the stream to parse, which takes
// its lines from readLine so that line length and total bytes stay bounded. parse and append both
// keep frames from decreasing, and pedalsAt relies on that order to stop early. The two name
// functions mirror each other, so a track written with one reads back the same through the other.
const char* pedalsName(const Pedals& p) {
    if (p.accelerate && p.reverse) return "both";
    if (p.accelerate) return "accelerate";
    if (p.reverse) return "reverse";
    return "none";
}

std::optional<Pedals> pedalsFromName(const std::string& name) {
    if (name == "none") return Pedals{false, false};
    if (name == "accelerate") return Pedals{true, false};
    if (name == "reverse") return Pedals{false, true};
    if (name == "both") return Pedals{true, true};
    return std::nullopt;
}

namespace {

// One line of at most `cap` characters (the newline dropped); false at the end of the input. A
// longer line sets `tooLong` and is not kept, so a file of one huge line costs no memory.
bool readLine(std::istream& in, std::string& line, std::size_t cap, bool& tooLong, std::uint64_t& bytes) {
    line.clear();
    tooLong = false;
    // Tells a last line without a newline, which still counts, from the true end of the input.
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        ++bytes;
        if (c == '\n') return true;
        if (line.size() < cap) {
            line.push_back(static_cast<char>(c));
        } else {
            // The rest of the line stays unread in the stream, so the caller must stop here, as
            // parse does.
            tooLong = true;
            return true;
        }
    }
    return any;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::istream& in, std::string& error) {
    InputScript script;
    std::string line;
    int number = 0;
    bool tooLong = false;
    std::uint64_t bytes = 0;
    while (readLine(in, line, kMaxLineLength, tooLong, bytes)) {
        ++number;
        if (tooLong) {
            error = "line " + std::to_string(number) + " is longer than " + std::to_string(kMaxLineLength) +
                    " characters";
            return std::nullopt;
        }
        // Counts over the whole stream, newlines included, and so also bounds input whose size
        // load could not check beforehand, such as a pipe.
        if (bytes > kMaxBytes) {
            error = "longer than " + std::to_string(kMaxBytes >> 20) + " MiB at line " + std::to_string(number);
            return std::nullopt;
        }
        // Accepts files with Windows line ends; the carriage return has already counted towards
        // the line length.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = std::find_if(line.begin(), line.end(), [](unsigned char c) { return !std::isspace(c); });
        if (first == line.end() || *first == '#') continue;

        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why + " (expected \"FRAME PEDALS\")";
            return std::nullopt;
        };
        std::istringstream fields(line);
        std::string frameText, pedalsText, extra;
        fields >> frameText >> pedalsText;
        if (pedalsText.empty()) return fail("missing pedals in '" + line + "'");
        if (fields >> extra) return fail("unexpected '" + extra + "'");
        // Digits alone rule out signs, and 18 of them always fit in 64 bits, so stoull below
        // cannot throw.
        if (!std::all_of(frameText.begin(), frameText.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            frameText.size() > 18)
            return fail("bad frame '" + frameText + "'");
        const std::uint64_t frame = std::stoull(frameText);
        const auto pedals = pedalsFromName(pedalsText);
        if (!pedals) return fail("bad pedals '" + pedalsText + "' (none, accelerate, reverse or both)");
        // Equal frames are allowed, and the later entry wins in pedalsAt.
        if (!script.entries_.empty() && frame < script.entries_.back().frame)
            return fail("frame " + frameText + " comes before frame " + std::to_string(script.entries_.back().frame));
        script.entries_.push_back({frame, *pedals});
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::error_code ec;
    // On some systems a directory opens as a stream that yields nothing, which would pass for an
    // empty script.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read '" + path + "': it is a directory";
        return std::nullopt;
    }
    if (std::filesystem::is_regular_file(path, ec)) {
        const std::uintmax_t size = std::filesystem::file_size(path, ec);
        if (!ec && size > kMaxBytes) {
            error = "'" + path + "' is " + std::to_string(size) + " bytes; an input script may have at most " +
                    std::to_string(kMaxBytes >> 20) + " MiB";
            return std::nullopt;
        }
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path + "'";
        return std::nullopt;
    }
    auto script = parse(in, error);
    if (!script) error = path + ": " + error;
    return script;
}

// Gives the pedals of the last entry at or before the frame: with "0 none" and "312 accelerate",
// frame 311 gives none and 312 accelerate. Before the first entry it returns a default Pedals.
Pedals InputScript::pedalsAt(std::uint64_t frame) const {
    Pedals held;
    for (const Entry& e : entries_) {
        if (e.frame > frame) break;
        held = e.pedals;
    }
    return held;
}

void InputScript::append(std::uint64_t frame, Pedals pedals) {
    // Stores changes only, and silently drops a frame that goes backwards. Appending none at 0,
    // none at 5 and accelerate at 312 leaves two entries, while the first call on an empty track
    // is stored whatever its pedals.
    if (!entries_.empty() && (entries_.back().pedals == pedals || frame < entries_.back().frame)) return;
    entries_.push_back({frame, pedals});
}
