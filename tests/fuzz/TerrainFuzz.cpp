// SPDX-License-Identifier: MIT
// Any bytes into the terrain profile reader, and what it accepts on through the sampling, the
// shape file and the mesh: a piece or a reason, never a crash.
#include "game/terrain/TerrainMesh.h"
#include "game/terrain/TerrainShapes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    terrain::ProfileRead read = terrain::readProfileText(text, "fuzz");
    if (!read.profile) {
        if (read.error.empty()) std::abort();
        return 0;
    }
    terrain::PieceMake made = terrain::Piece::make(std::move(*read.profile));
    if (!made.piece) {
        if (made.error.empty()) std::abort();
        return 0;
    }
    if (!terrain::shapeFileText({&*made.piece}).text) std::abort();
    const terrain::Mesh mesh = terrain::groundMesh(*made.piece);
    if (mesh.vertices.size() % 3) std::abort();
    return 0;
}
