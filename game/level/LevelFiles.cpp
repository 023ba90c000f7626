// SPDX-License-Identifier: MIT
#include "game/level/LevelFiles.h"

#include "engine/core/Node.h"
#include "game/menus/Toast.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace level_files {

namespace {
constexpr const char* kWaitKey = "levelFilesWait";
constexpr float kCheckSeconds = 0.1f;
}  // namespace

#ifdef __EMSCRIPTEN__
EM_JS(int, haulix_level_files_ready, (int level), { return Module.levelFilesReady(level) ? 1 : 0; });
EM_JS(void, haulix_want_level_files, (int level), { Module.wantLevelFiles(level); });

bool ready(int level) { return haulix_level_files_ready(level) != 0; }
#else
bool ready(int) { return true; }
#endif

void openWhenReady(engine::Node* owner, int level, std::function<void()> open) {
    if (ready(level)) {
        open();
        return;
    }
#ifdef __EMSCRIPTEN__
    haulix_want_level_files(level);
#endif
    // A second press while waiting changes nothing but which level comes.
    owner->schedule(
        [owner, level, open = std::move(open)](float) {
            if (!ready(level)) return;
            // Unscheduling releases this callback: what it needs comes out first.
            const std::function<void()> go = open;
            engine::Node* const node = owner;
            node->unschedule(kWaitKey);
            go();
        },
        kCheckSeconds, kWaitKey);
    Toast::show(owner, engine::text::tr(kWaitingNote));
}

}  // namespace level_files
