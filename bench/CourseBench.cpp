// SPDX-License-Identifier: MIT
// Reading the stock course files as the game does before its first screen: every one of them,
// from its text to the level's records (a player's course made at load is built with its level).
#include "game/level/CourseList.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> stockTexts() {
    std::vector<std::string> texts;
    for (int n = 1;; ++n) {
        std::ifstream in(std::string(HAULIX_BENCH_SOURCE_DIR) + "/assets-src/courses/level" + std::to_string(n) +
                             ".json",
                         std::ios::binary);
        if (!in) break;
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

void readStockCourses(benchmark::State& state) {
    const std::vector<std::string> texts = stockTexts();
    std::size_t bytes = 0;
    for (const std::string& text : texts) {
        if (!loadCourseText(text, "bench.json").entry) {
            state.SkipWithError("a stock course does not read");
            return;
        }
        bytes += text.size();
    }
    for (auto _ : state)
        for (const std::string& text : texts) {
            CourseLoad load = loadCourseText(text, "bench.json");
            benchmark::DoNotOptimize(load);
        }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["courses"] = static_cast<double>(texts.size());
}
BENCHMARK(readStockCourses)->Unit(benchmark::kMillisecond);

}  // namespace
