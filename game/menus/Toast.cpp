// SPDX-License-Identifier: MIT
#include "game/menus/Toast.h"

#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/text/Translate.h"
#include "game/shell/GameFont.h"
#include "game/shell/Layout.h"

#include <algorithm>

using namespace engine;

namespace {
// Puts a brief note on a screen and lets it fade away. report turns a host result into words
// through noteFor and passes them to show, which clears earlier notes by tag, builds the new one
// and adds it to the screen. The scheduled fade then adds up frame times, lowers the opacity and
// at last removes the node, while draw derives the panel behind the label from that same opacity.
constexpr float kFontSize = 16.f;
constexpr float kPadding = 8.f;
// Clear of what lies near the foot of the screens that show notes: the home screen's small
// buttons and its level cards, the start screen's privacy link and its play button.
constexpr float kHeightInVisible = 0.3f;
}  // namespace

const char* Toast::noteFor(HostBridge::Result result) {
    switch (result) {
    case HostBridge::Result::Shown: return "";
    case HostBridge::Result::Copied: return text::tr("Copied");
    case HostBridge::Result::NoBrowser: return text::tr("No web browser could be started");
    case HostBridge::Result::NoPage: return text::tr("That page is missing from the game's files");
    case HostBridge::Result::NotCopied: return text::tr("Could not copy to the clipboard");
    }
    // Reached for a value outside the listed results; show then treats the empty text as nothing
    // to show.
    return "";
}

Toast* Toast::report(Node* screen, HostBridge::Result result) { return show(screen, noteFor(result)); }

Toast* Toast::show(Node* screen, const std::string& text) {
    // Returns before the old note is removed, so a result without words leaves a note that is
    // still showing in place.
    if (!screen || text.empty()) return nullptr;
    while (Node* old = screen->getChildByTag(kTag)) old->removeFromParent();
    auto* toast = new Toast();
    // Hands the new object to the autorelease pool at once, so the early return after a failed
    // init needs no delete.
    toast->autorelease();
    if (!toast->init(text)) return nullptr;
    toast->setTag(kTag);
    toast->setPosition(layout::visiblePoint(screen, Director::getInstance().getVisibleRect(), 0.5f, kHeightInVisible));
    screen->addChild(toast, kZOrder);
    return toast;
}

bool Toast::init(const std::string& text) {
    if (!Node::init()) return false;
    label_ = Label::createWithTTF(text, kGameFont, kFontSize);
    if (!label_) return false;
    label_->setColor(Color3B::WHITE);
    const Size inner = label_->getContentSize();
    // Horizontal padding is applied on both sides, vertical padding is split between top and
    // bottom: a 100 by 20 label gives a 116 by 28 panel.
    setContentSize(Size(inner.width + 2.f * kPadding, inner.height + kPadding));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    label_->setPosition(0.5f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(label_);
    schedule([this](float dt) { fade(dt); }, "fade");
    return true;
}

const std::string& Toast::text() const { return label_->getString(); }

void Toast::fade(float dt) {
    shown_ += dt;
    // Stays clamped at 1 through the hold time, then falls to 0. At 1.75 s it is (2.0 - 1.75) /
    // 0.5 = 0.5, an opacity of 127.
    const float left = std::clamp((kHoldSeconds + kFadeSeconds - shown_) / kFadeSeconds, 0.f, 1.f);
    const auto opacity = static_cast<std::uint8_t>(255.f * left);
    setOpacity(opacity);
    label_->setOpacity(opacity);
    // Last: the note may be freed with it.
    if (shown_ >= kHoldSeconds + kFadeSeconds) removeFromParent();
}

void Toast::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Size s = getContentSize();
    // The panel is three quarters opaque at most and scales with the node's opacity, so it fades
    // in step with the label.
    const Color4F panel(0.1f, 0.08f, 0.05f, 0.75f * static_cast<float>(getOpacity()) / 255.f);
    const TexturedVertex v[4] = {{nodeToWorld.apply({0.f, 0.f}), {0, 0}, panel},
                                 {nodeToWorld.apply({s.width, 0.f}), {0, 0}, panel},
                                 {nodeToWorld.apply({s.width, s.height}), {0, 0}, panel},
                                 {nodeToWorld.apply({0.f, s.height}), {0, 0}, panel}};
    renderer.drawQuad(nullptr, v, BlendMode::Alpha);
}
