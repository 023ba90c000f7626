// SPDX-License-Identifier: MIT
#pragma once
// One logger for the whole program. Debug lines (the game's development log) show only when
// verbose logging is on (`--verbose`); info and errors always go to stderr.

#include <string>

namespace engine::log {

enum class Level { Debug, Info, Warning, Error };

void setVerbose(bool verbose);
bool isVerbose();

// Optional capture for tests: every line, whatever the verbosity, is passed to the sink.
using Sink = void (*)(Level level, const std::string& line);
void setSink(Sink sink);
// While muted nothing is printed; the sink still sees every line.
void setMuted(bool muted);

void write(Level level, const std::string& line);
inline void debug(const std::string& line) { write(Level::Debug, line); }
inline void info(const std::string& line) { write(Level::Info, line); }
inline void warning(const std::string& line) { write(Level::Warning, line); }
inline void error(const std::string& line) { write(Level::Error, line); }

}  // namespace engine::log
