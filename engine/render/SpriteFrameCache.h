// SPDX-License-Identifier: MIT
#pragma once
// Named sprite frames from sprite-sheet property lists (formats 2 and 3: rotated and trimmed frames,
// offsets, aliases).

#include "engine/core/Ref.h"

#include <map>
#include <string>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();
    // Loads every frame of the sheet; the image is the sheet's textureFileName, else the plist's
    // name with ".png". False (one log line) when the plist or its image cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when no frame (or alias) has this name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames();

private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

}  // namespace engine
