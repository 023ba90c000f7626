// SPDX-License-Identifier: MIT
// Reading property lists as the game does at level start: shape, particle and sprite-sheet files.
#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Times FileUtils::getValueMapFromData on text already held in memory, so disk reads stay out of
// the measurement. The captured cases fetch a file from the source tree with readSource and pass
// it to parse, which tries it once before timing; the last case builds its own text. Both timed
// loops parse afresh on each iteration and take their byte rate from the size of the text.
std::string readSource(const std::string& relative) {
    std::ifstream in(std::string(HAULIX_BENCH_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void parse(benchmark::State& state, const std::string& relative) {
    const std::string text = readSource(relative);
    // readSource reports no error: a file that does not open just gives an empty string. This
    // untimed trial turns an empty map into a reported failure instead of a meaningless timing.
    if (engine::FileUtils::getValueMapFromData(text).empty()) {
        state.SkipWithError(("not a readable property list: " + relative).c_str());
        return;
    }
    for (auto _ : state) {
        engine::ValueMap map = engine::FileUtils::getValueMapFromData(text);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A file of many bodies, each with many outlines: the size of a whole truck's shape file.
void parseLargeShapeFile(benchmark::State& state) {
    std::string bodies;
    for (int b = 0; b < 40; ++b) {
        std::string polygons;
        for (int p = 0; p < 12; ++p) {
            polygons += "<array>";
            // 40 bodies of 12 polygons with 8 points each make 3840 point strings. std::to_string
            // prints six decimals, so v = 2 and p = 3 give {7.000000,3.750000}.
            for (int v = 0; v < 8; ++v)
                polygons += "<string>{" + std::to_string(v * 3.5) + "," + std::to_string(p * 1.25) + "}</string>";
            polygons += "</array>";
        }
        bodies += "<key>body" + std::to_string(b) +
                  "</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>"
                  "<key>fixtures</key><array><dict><key>density</key><real>1.5</real><key>collision_mask</key>"
                  "<integer>4294967295</integer><key>polygons</key><array>" +
                  polygons + "</array></dict></array></dict>";
    }
    const std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>bodies</key><dict>" + bodies +
                             "</dict></dict></plist>";
    for (auto _ : state) {
        engine::ValueMap map = engine::FileUtils::getValueMapFromData(text);
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK_CAPTURE(parse, particle_explosion1, std::string("assets-src/particles/explosion1.plist"));
BENCHMARK_CAPTURE(parse, sprite_sheet, std::string("assets-src/particles/millitryTruckSmokeCache.plist"));
BENCHMARK_CAPTURE(parse, shape_file, std::string("tests/engine/corruption/seeds/shapes.plist"));
BENCHMARK(parseLargeShapeFile);
