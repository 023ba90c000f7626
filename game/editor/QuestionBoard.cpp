// SPDX-License-Identifier: MIT
#include "game/editor/QuestionBoard.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/render/Label.h"
#include "engine/render/MeshNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuFocus.h"
#include "engine/ui/MenuItem.h"
#include "game/input/InputMap.h"
#include "game/screens/Button.h"
#include "game/shell/GameFont.h"

#include <memory>

using namespace engine;

namespace {
// Builds a modal board over a screen: a dimmed layer, a box drawn from triangles, the question,
// and a row of buttons. A touch listener on the board holds back touches meant for the screen, and
// a focus on the menu handles the back keys. Buttons and back keys end alike: the chosen action is
// copied, the board removed, and the action run.
constexpr float kBoxMargin = 0.1f;
const Color4F kBoxColour(0.99f, 0.93f, 0.78f, 1.f);
const Color4F kEdgeColour(0.35f, 0.18f, 0.08f, 1.f);
constexpr int kBoardZ = 20;
constexpr float kButtonScale = 0.4f;
}  // namespace

// Needs at least one answer, since the back keys take the last. An empty detail leaves its line
// out. The caller must drop the returned pointer once an answer is given.
Node* askQuestion(Node* screen, const std::string& question, const std::string& detail, std::vector<Answer> answers) {
    const Size win = Director::getInstance().getWinSize();
    LayerColor* board = LayerColor::create(Color3B(0, 0, 0), 150);
    // A plain box with a dark edge, in the buttons' colours.
    MeshNode* box = MeshNode::create();
    std::vector<MeshNode::Vertex> quads;
    // Two triangles sharing the diagonal from (x0, y0) to (x1, y1), six vertices in all.
    const auto rect = [&](float x0, float y0, float x1, float y1, const Color4F& c) {
        for (const Vec2& p : {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y0), Vec2(x1, y1), Vec2(x0, y1)})
            quads.push_back({p, c});
    };
    const float x0 = kBoxMargin * win.width, x1 = (1.f - kBoxMargin) * win.width;
    const float y0 = 0.22f * win.height, y1 = 0.74f * win.height, edge = 0.01f * win.height;
    // The larger dark rectangle goes in first, so the box covers all but its rim.
    rect(x0 - edge, y0 - edge, x1 + edge, y1 + edge, kEdgeColour);
    rect(x0, y0, x1, y1, kBoxColour);
    box->setTriangles(std::move(quads));
    board->addChild(box);
    Label* ask = Label::createWithTTF(question, kGameFont, 0.035f * win.width);
    ask->setColor(Color3B(90, 40, 20));
    ask->setPosition(0.5f * win.width, 0.62f * win.height);
    board->addChild(ask, 1);
    if (!detail.empty()) {
        Label* name = Label::createWithTTF(detail, kGameFont, 0.04f * win.width);
        name->setColor(Color3B(200, 84, 45));
        name->setPosition(0.5f * win.width, 0.5f * win.height);
        board->addChild(name, 1);
    }
    // Every touch outside the answers ends here.
    auto* deaf = EventListenerTouchOneByOne::create();
    deaf->setSwallowTouches(true);
    deaf->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(deaf, board);

    Menu* menu = Menu::create();
    menu->setPosition(Vec2(0.f, 0.f));
    // One list shared by the callbacks, which outlive this call.
    auto shared = std::make_shared<std::vector<Answer>>(std::move(answers));
    // The buttons share the middle half of the width: two answers give a step of 0.25 and centres
    // at 0.375 and 0.625.
    const float step = 0.5f / static_cast<float>(shared->size());
    for (std::size_t i = 0; i < shared->size(); ++i) {
        MenuItem* item = Button::createButton((*shared)[i].caption, kButtonScale, menu, [board, shared, i](Ref*) {
            // Copied out first: removing the board can destroy this callback and what it captured,
            // so afterwards only the local copy is used.
            std::function<void()> action = (*shared)[i].action;
            board->removeFromParentAndCleanup(true);
            if (action) action();
        });
        if (item) item->setPosition((0.25f + step * (static_cast<float>(i) + 0.5f)) * win.width, 0.33f * win.height);
    }
    board->addChild(menu, 1);
    MenuFocus* focus = MenuFocus::createModalOnLast(menu);
    focus->setBackKeys(input::codesFor(input::Action::Back));
    focus->setBackAction([board, shared] {
        std::function<void()> action = shared->back().action;
        board->removeFromParentAndCleanup(true);
        if (action) action();
    });
    board->addChild(focus, 2);
    screen->addChild(board, kBoardZ);
    return board;
}
