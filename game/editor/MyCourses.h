// SPDX-License-Identifier: MIT
#pragma once
// "My courses": the player's course files (courses/ in the data folder), a page of rows at a
// time, each with its best time and medal and Play, Edit and Delete (which asks first); New
// starts a course in the editor. Reached from the home screen; Back returns there.

#include "engine/core/Layer.h"
#include "game/records/BestRuns.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Label;
class Menu;
class MenuFocus;
class Scene;
}  // namespace engine

class MyCourses : public engine::Layer {
public:
    static constexpr int kSceneTag = 4;
    static constexpr std::size_t kRowsPerPage = 4;

    struct Entry {
        std::string file;
        std::string title;  // its own, or its file's name when it has none
        std::string error;  // why it cannot be played, or ""
        BestRuns::Record record;
        bool verified = false;  // won as it stands, and no check against it
    };
    // The player's course files in name order, as the home strip lists them.
    static std::vector<Entry> list(const std::string& folder, const engine::UserDefault& store);
    // courses/ in the data folder.
    static std::string folder();

    static engine::Scene* createScene(std::size_t page = 0);
    static MyCourses* create(std::size_t page);
    bool init(std::size_t page);
    void onVisibleRectChanged(const engine::Rect& visible) override;

    void newCourse();
    void editCourse(std::size_t index);
    void playCourse(std::size_t index);
    void askDelete(std::size_t index);
    void deleteCourse(std::size_t index);
    void goHome();

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t page() const { return page_; }
    // The board that asks before a delete, or nullptr.
    engine::Node* question() const { return question_; }
    engine::Menu* rowsMenu() const { return rows_; }

protected:
    template <class T, class... Args>
    friend T* engine::createAutoreleased(Args&&... args);
    MyCourses() = default;

private:
    void buildRows();
    void refreshFocus();

    std::vector<Entry> entries_;
    std::size_t page_ = 0;
    engine::Node* backdrop_ = nullptr;
    engine::Menu* rows_ = nullptr;
    engine::Menu* bottom_ = nullptr;
    engine::Node* question_ = nullptr;
    engine::MenuFocus* focus_ = nullptr;
    std::vector<engine::Label*> labels_;
};
