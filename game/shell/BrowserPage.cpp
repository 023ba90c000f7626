// SPDX-License-Identifier: MIT
#include "game/shell/BrowserPage.h"

#include "engine/text/Translate.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace browser_page {

namespace {
// The text is only marked here; the lookup happens in translate(), so the constant stays English
// and the page shows a newly chosen language only after another translate() call.
constexpr const char* kTurnYourPhone = engine::text::marked("Turn your phone on its side to play");
}  // namespace

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, haulix_page_text, (const char* id, const char* text), {
    const element = document.getElementById(UTF8ToString(id));
    if (element) element.textContent = UTF8ToString(text);
});
// Does nothing without a coarse pointer, without full-screen permission, or when the page already
// fills the screen. The landscape lock waits for the full-screen promise, because browsers
// commonly grant it only to a full-screen page. A browser without the lock resolves to null, and a
// refusal of either step is just logged, so the level starts regardless.
EM_JS(void, haulix_phone_full_screen, (), {
    if (!matchMedia('(pointer: coarse)').matches || !document.fullscreenEnabled || document.fullscreenElement) return;
    document.documentElement.requestFullscreen({navigationUI: 'hide'})
        .then(function () { return screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null; })
        .catch(function (error) { console.log('full screen: ' + error); });
});
EM_JS(int, haulix_touch_first, (), { return matchMedia('(pointer: coarse)').matches ? 1 : 0; });
// clang-format on

void translate() { haulix_page_text("turn-text", engine::text::tr(kTurnYourPhone)); }
void levelStarting() { haulix_phone_full_screen(); }
bool touchFirst() { return haulix_touch_first() != 0; }
#else
// The cast counts as a use of the constant, which would otherwise draw an unused-variable warning
// in builds without a page.
void translate() { (void)kTurnYourPhone; }
void levelStarting() {}
bool touchFirst() { return false; }
#endif

}  // namespace browser_page
