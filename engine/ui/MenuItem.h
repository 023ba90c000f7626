// SPDX-License-Identifier: MIT
#pragma once
// Menu items: touch targets inside a Menu. An item fires its callback when a touch that began on
// it is released on it; while held it shows its selected look.

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace engine {

class Label;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { callback_ = callback; }
    // Runs the callback (when enabled). The item stays alive during the call even if the
    // callback removes its menu.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The item's box in its menu's space.
    Rect rect() const { return getBoundingBox(); }

protected:
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
    MenuItem() = default;

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows one of up to three nodes (usually sprites): normal, selected, disabled.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();
    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

// Sprites made from image files found through the asset search path.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
    bool initWithFiles(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage, const Callback& callback);

protected:
    MenuItemImage() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);
};

// A text (or any node) item, e.g. a link; grows a little while held.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Node* label, const Callback& callback = nullptr);
    bool initWithLabel(Node* label, const Callback& callback);
    Node* getLabel() const { return label_; }
    void setString(const std::string& text);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemLabel() = default;
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&... args);

private:
    Node* label_ = nullptr;
    float originalScale_ = 1.f;
    Color3B colorBeforeDisable_;
};

}  // namespace engine
