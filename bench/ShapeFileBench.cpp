// SPDX-License-Identifier: MIT
// Loading a 50 kB shape file with the shape cache, as every level start and every truck, cargo
// or hazard construction does: read, parse, build the definitions.
#include "BenchSupport.h"

#include "game/shapes/PhysicsShapeCache.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Bodies of two six-point polygons and a circle, repeated until the file reaches `bytes`.
std::string shapeFileText(std::size_t bytes) {
    // The text grows in one stream whose write position serves as the size so far, so the string
    // is taken out only once, at the end.
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "<key>metadata</key><dict><key>format</key><integer>1</integer></dict>\n<key>bodies</key>\n<dict>\n";
    // Leaves its <dict> open: the caller adds the polygons or the circle and must then close it,
    // or the nesting breaks.
    auto fixture = [&](const char* type) {
        out << "<dict><key>density</key><real>1</real><key>restitution</key><real>0.1</real>"
               "<key>friction</key><real>0.8</real><key>tag</key><integer>0</integer>"
               "<key>group</key><integer>1</integer><key>category_mask</key><integer>1</integer>"
               "<key>collision_mask</key><integer>-1</integer><key>contact_test_mask</key><integer>1</integer>"
               "<key>fixture_type</key><string>"
            << type << "</string>\n";
    };
    // The size is tested before each body, so the last body and the closing tags run past `bytes`.
    // The result is somewhat larger than asked, which is why the benchmark reports text.size() and
    // not the request.
    for (int body = 0; static_cast<std::size_t>(out.tellp()) < bytes; ++body) {
        out << "<key>body" << body << "</key><dict><key>anchorpoint</key><string>{0.5,0.5}</string>"
            << "<key>is_dynamic</key><true/><key>affected_by_gravity</key><true/><key>allows_rotation</key><true/>"
            << "<key>linear_damping</key><real>0</real><key>angular_damping</key><real>0</real>"
            << "<key>velocity_limit</key><real>1000</real><key>angular_velocity_limit</key><real>1000</real>"
            << "<key>fixtures</key><array>\n";
        fixture("POLYGON");
        out << "<key>polygons</key><array>\n";
        for (int p = 0; p < 2; ++p) {
            out << "<array>";
            // Six points spread by modular steps, with `v` as the decimal of x. For body 0, p = 1,
            // v = 2, x is (26 + 5) % 97 - 48 = -17, written -17.2, and y is 58 % 61 - 30 = 28,
            // written 28.25. The body number shifts only y.
            for (int v = 0; v < 6; ++v)
                out << "<string>{" << (v * 13 + p * 5) % 97 - 48 << "." << v << "," << (v * 29 + body) % 61 - 30
                    << ".25}</string>";
            out << "</array>\n";
        }
        out << "</array></dict>\n";
        fixture("CIRCLE");
        out << "<key>circle</key><dict><key>radius</key><real>12.5</real>"
               "<key>position</key><string>{3,-4}</string></dict></dict>\n</array></dict>\n";
    }
    out << "</dict>\n</dict>\n</plist>\n";
    return out.str();
}

void loadShapeFile50kB(benchmark::State& state) {
    bench::bootHeadless();
    const std::string text = shapeFileText(50 * 1024);
    const std::string path = bench::scratchDir() + "/bench50k.plist";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the cache reads it.
    std::ofstream(path, std::ios::binary) << text;
    auto* cache = PhysicsShapeCache::getInstance();
    // An untimed first load proves that the file gives at least one definition. The order of the
    // two tests matters: the entry for the path is looked up only after the load has succeeded.
    if (!cache->addShapesWithFile(path, 2.f) || cache->definitionsByFile.at(path).empty()) {
        state.SkipWithError("the generated shape file does not load");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(cache->addShapesWithFile(path, 2.f));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    // Read before the removal below, while the cache still has the entry for this path.
    state.counters["bodies"] = static_cast<double>(cache->definitionsByFile.at(path).size());
    state.counters["fileBytes"] = static_cast<double>(text.size());
    cache->removeShapesWithFile(path);
}

}  // namespace

BENCHMARK(loadShapeFile50kB)->Unit(benchmark::kMicrosecond);
