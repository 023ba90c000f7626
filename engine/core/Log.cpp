// SPDX-License-Identifier: MIT
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine::log {
namespace {
// Passes each line to the sink, if one is set, then prints it to stderr unless muting or the debug
// filter stops it.
bool verbose = false;
Sink sink = nullptr;
bool muted = false;
// A companion world's contacts log from its worker thread.
std::mutex writing;

const char* prefix(Level level) {
    switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    }
    return "";
}
}  // namespace

void setVerbose(bool v) { verbose = v; }
bool isVerbose() { return verbose; }
void setSink(Sink s) { sink = s; }
void setMuted(bool m) { muted = m; }

void write(Level level, const std::string& line) {
    std::lock_guard lock(writing);
    // Runs with the lock held, and std::mutex is not recursive: a sink that calls write() itself
    // would deadlock.
    if (sink) sink(level, line);
    if (muted || (level == Level::Debug && !verbose)) return;
    std::fprintf(stderr, "haulix %s: %s\n", prefix(level), line.c_str());
}

}  // namespace engine::log
