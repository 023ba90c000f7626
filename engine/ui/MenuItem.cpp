// SPDX-License-Identifier: MIT
#include "engine/ui/MenuItem.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace engine {

// Menu items hold a callback and the selected and enabled flags, and their subclasses turn those
// flags into a look. The base class only stores state. MenuItemSprite picks which of its child
// nodes is visible, MenuItemImage builds those nodes from file names, and MenuItemLabel scales and
// tints one node. The overrides call the base method as well, since isSelected() and isEnabled()
// read the base flags. The factories hand out autoreleased items, so a caller that keeps one must
// retain it or add it to a parent.
MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->initWithCallback(callback);
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    // Calling an empty std::function throws, so an item without a callback does nothing here.
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);
    // A copy: the callback may replace itself.
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// --- MenuItemSprite ----------------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

// The item joins the autorelease pool only once init has succeeded, so a failed one can be deleted
// directly. The caller gets nullptr when there is no normal node.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    auto* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal) return false;
    initWithCallback(callback);
    // The normal image is the one required node, and it gives the item its size. The selected and
    // disabled images may be null.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Serves all three slots through a reference to the member. Setting the node already in the slot
// returns early, as going on would remove that child with cleanup and then add it again.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Images sit at the item's origin whatever their own anchor.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
    }
    // The new image may not be the one the current state calls for, so visibility is worked out
    // again after each swap.
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // Only the normal image sets the item's size; a larger selected or disabled image does not
    // widen it. Clearing the normal image keeps the last size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback. A disabled item without a disabled image shows the normal
    // one even while selected, because the selected image needs an enabled item.
    Node* shown = normal_;
    if (!isEnabled() && disabled_)
        shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    // The flag must change first, since updateImagesVisibility() reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// --- MenuItemImage -----------------------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const Callback& callback) {
    return create(normalImage, selectedImage, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    if (item->initWithFiles(normalImage, selectedImage, disabledImage, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithFiles(const std::string& normalImage, const std::string& selectedImage,
                                  const std::string& disabledImage, const Callback& callback) {
    Node* normal = Sprite::create(normalImage);
    Node* selected = selectedImage.empty() ? nullptr : Sprite::create(selectedImage);
    Node* disabled = disabledImage.empty() ? nullptr : Sprite::create(disabledImage);
    // A null normal sprite makes this return false, and create() then deletes the item.
    return initWithNormalSprite(normal, selected, disabled, callback);
}

// --- MenuItemLabel -----------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    if (item->initWithLabel(label, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (!label) return false;
    initWithCallback(callback);
    label_ = label;
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    setContentSize(label_->getContentSize());
    return true;
}

void MenuItemLabel::setString(const std::string& text) {
    // Only a Label has text to change; with another kind of node the call does nothing. The size
    // is copied again so that the item's box follows the new text.
    if (auto* l = dynamic_cast<Label*>(label_)) {
        l->setString(text);
        setContentSize(l->getContentSize());
    }
}

void MenuItemLabel::selected() {
    // The scale is saved only on the first call of a press. From scale 1, a second selected()
    // still gives 1.2, not 1.44.
    if (!isSelected()) originalScale_ = getScale();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    // Checked before the base clears the flag. Without the check, a call on an item that was not
    // selected would overwrite its scale with an old saved one.
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // A second disable would otherwise save the grey as the label's own colour, and enabling could
    // not bring the real one back.
    if (enabled == isEnabled()) return;
    if (!enabled) {
        colorBeforeDisable_ = label_->getColor();
        label_->setColor(Color3B(126, 126, 126));
    } else {
        label_->setColor(colorBeforeDisable_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
