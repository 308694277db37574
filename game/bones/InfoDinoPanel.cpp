/*
 * Builds a notebook page with scrolling text and a close button on it. All the building happens in
 * init, in the picture's own unscaled points: the text view and the rings hang on the picture, the
 * label in the text view and the button on the rings, so the one scale set at the end resizes them
 * together. A picture, label or button that cannot be made stops init with false.
 */
#include "game/bones/InfoDinoPanel.h"

#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_LabelTTF.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"

using namespace engine;

namespace {

const _csFont TEXT_FONT{"ChalkboardSE.ttf", 0.f, "Trebuchet MS.ttf", 0.05f};

// The text of a key, or nothing when the table lacks it (a missing text reads as its key).
std::string textOrNothing(const std::string& key) {
    std::string text = KORVO_LocalizedString(key, "");
    return text == key ? std::string() : text;
}

}  // namespace

InfoDinoPanel* InfoDinoPanel::create() {
    return initAutoreleased(new InfoDinoPanel());
}

bool InfoDinoPanel::init() {
    if (!KORVO_PanelLayer::init()) return false;
    setEnableBckGray(false);
    const Size window = Director::getInstance()->getWinSize();

    notebookImage = Sprite::create(PICTURE);
    if (!notebookImage) return false;
    notebookImage->setName("notebookImage");
    const Size picture = notebookImage->getContentSize();

    textView = ScrollView::create({picture.width, 0.55f * picture.height});
    textView->setName("textView");
    textView->setDirection(ScrollView::Direction::Vertical);
    // This width serves to measure the text column: on a picture 1000 wide it is 810, and the
    // label below gets 0.85 * 810 - 20 = 668.5. The height follows once the label exists.
    textView->setContainerSize({0.81f * picture.width, 0.f});
    textView->setPosition(0.1f * picture.width, 0.15f * picture.height);
    notebookImage->addChild(textView, 1);

    Sprite* rings = Sprite::create(RINGS);
    if (!rings) return false;
    rings->setScale(notebookImage->getScale());
    rings->setAnchorPoint({0.f, 0.f});
    rings->setPosition(0.f, 0.f);
    notebookImage->addChild(rings, 1);

    const std::string key = std::to_string(GameManager::sharedInstance()->getKey());
    const float textWidth = 0.85f * textView->getContainerSize().width - 0.02f * picture.width;
    description = KORVO_LabelTTF::create(textOrNothing("desc_dino_" + key), TEXT_FONT, TEXT_SIZE, false,
                                         {textWidth, 0.f}, TextHAlignment::Left);
    if (!description) return false;
    description->setName("description");
    description->setColor(Color3B::black());
    description->setAnchorPoint({0.f, 0.f});
    // Must come before the container is widened to the whole picture: (810 - 668.5) / 2 leaves a
    // margin of 70.75, while the full 1000 would give 165.75.
    description->setPosition((textView->getContainerSize().width - textWidth) / 2.f, 0.03f * picture.width);
    textView->addChild(description);
    // Content as tall as the text, shown from its top.
    const float contentHeight = description->getContentSize().height + 0.04f * picture.width;
    textView->setContainerSize({picture.width, contentHeight});
    // With a view 550 high and content 800 high, y is -250, which brings the two top edges
    // together.
    textView->setContentOffset({-5.f, textView->getViewSize().height - contentHeight}, false);

    KORVO_Button* close = KORVO_Button::create(CLOSE_BUTTON);
    if (!close) return false;
    close->setName("closeButton");
    close->setAnchorPoint({0.f, 1.f});
    close->setDiscardTouchOnAlphaChannel(false);
    const Size ringsSize = rings->getContentSize();
    close->setPosition(0.14f * ringsSize.width, 0.8f * ringsSize.height);
    // The cast gives the target the same type as the class of the method pointer.
    close->setSelectorPressed(static_cast<KORVO_PanelLayer*>(this), &KORVO_PanelLayer::onBtnCloseClick);
    rings->addChild(close);

    // A picture of 1000 x 800 in a window 400 high is scaled by 0.5, so size becomes 500 x 400.
    notebookImage->setScale(window.height / picture.height);
    size = {picture.width * notebookImage->getScale(), picture.height * notebookImage->getScale()};
    setPanelNode(notebookImage);
    addChild(notebookImage);
    return true;
}

bool InfoDinoPanel::onTouchBegan(Touch*, Event*) {
    lastTextOffset = textView->getContentOffset();
    return false;
}
