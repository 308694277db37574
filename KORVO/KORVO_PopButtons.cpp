/*
 * Runs a pop-out menu in which each choice is an option button and a variant button, held at the
 * same index of two parallel vectors. addButton fills both vectors, and entering the scene lays
 * the buttons out. A tap on the variant in view opens or folds the row, and a tap on an option
 * looks up its variant by index, swaps it in and folds the row. Tagged actions on the options
 * serve as the busy flag, so no separate state tells whether an animation is under way.
 */
#include "KORVO/KORVO_PopButtons.h"

#include <algorithm>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Button.h"
#include "engine/actions/Actions.h"

using namespace engine;

KORVO_PopButtons* KORVO_PopButtons::create() {
    return initAutoreleased(new KORVO_PopButtons());
}

// Both buttons are made before the group is touched, so a failed picture leaves the vectors and
// children as they were. The option starts at scale 0, folded away, and the unnamed fifth argument
// is ignored.
bool KORVO_PopButtons::addButton(const std::string& active, const std::string& activeSelected, const std::string& pop,
                                 const std::string& popSelected, const std::string&, int tag) {
    // The framework's button has no disabled look: a disabled group simply ignores its taps.
    KORVO_Button* option = KORVO_Button::create(pop, popSelected, "");
    KORVO_Button* variant = KORVO_Button::create(active, activeSelected, "");
    if (!option || !variant) return false;
    option->setSelectorRelease(this, &KORVO_PopButtons::onBtnPopClick);
    option->setAnchorPoint({0.5f, 0.5f});
    option->setScale(0.f);
    option->setTag(tag);
    option->setNoSound(true);
    variant->setSelectorRelease(this, &KORVO_PopButtons::onBtnActiveClick);
    variant->setAnchorPoint({0.5f, 0.5f});
    // Faded-out variants are hidden too, so that the one in view is the one a finger finds.
    variant->setOpacity(0);
    variant->setVisible(false);
    variant->setTag(tag);
    variant->setNoSound(true);
    // The first choice added becomes the active one and gives the group its content size, which
    // setupButtonPosition later uses to find the centre.
    if (!activeButton) {
        activeButton = variant;
        variant->setOpacity(255);
        variant->setVisible(true);
        setContentSize(variant->getContentSize());
    }
    options.push_back(option);
    activeVariants.push_back(variant);
    addChild(option);
    addChild(variant);
    return true;
}

void KORVO_PopButtons::onEnter() {
    Node::onEnter();
    setupButtonPosition();
}

// Places options by their index, counted outward from the group's centre, and stacks the variants
// on that centre. Without an active button there is nothing to measure, so positions stay as they
// are.
void KORVO_PopButtons::setupButtonPosition() {
    if (!activeButton) return;
    const Rect box = activeButton->getBoundingBox();
    const double w = box.size.width, h = box.size.height;
    const bool vertical = direction == CardinalUp || direction == CardinalDown;
    // Percent of the active button's scaled box: with height 200 and padding 2 the gap is 4, so
    // going up the options sit 204, 408 and 612 above the centre.
    const auto pad = static_cast<float>(padding / 100.0 * (vertical ? h : w));
    const Size content = getContentSize();
    const float cx = content.width / 2.f, cy = content.height / 2.f;
    for (size_t i = 0; i < options.size(); ++i) {
        const float steps = static_cast<float>(i + 1);
        switch (direction) {
            case CardinalUp:
                options[i]->setPosition(cx, cy + steps * (static_cast<float>(h) + pad));
                break;
            case CardinalDown:
                options[i]->setPosition(cx, cy - steps * (static_cast<float>(h) + pad));
                break;
            case CardinalLeft:
                options[i]->setPosition(cx - steps * (static_cast<float>(w) + pad), cy);
                break;
            case CardinalRight:
                options[i]->setPosition(cx + steps * (static_cast<float>(w) + pad), cy);
                break;
        }
    }
    for (KORVO_Button* variant : activeVariants) variant->setPosition(cx, cy);
}

bool KORVO_PopButtons::isAnitionRunning() const {
    return std::any_of(options.begin(), options.end(),
                       [](const KORVO_Button* option) { return option->getActionByTag(ANIMATION_TAG) != nullptr; });
}

void KORVO_PopButtons::playEffect() {
    KORVO_AudioEngine::sharedInstance()->playEffect(POP_SOUND);
}

// The selector runs first, while MenuVisible is still false and no option has an action yet.
bool KORVO_PopButtons::showPopButtons() {
    if (isAnitionRunning()) return false;
    selectorMenuDisplayed(activeButton);
    MenuVisible = true;
    double delay = 0.0;
    for (KORVO_Button* option : options) {
        Action* pop =
            Sequence::create(DelayTime::create(static_cast<float>(delay)), CallFunc::create([this] { playEffect(); }),
                             EaseElasticOut::create(ScaleTo::create(POP_SECONDS, 1.f), ELASTIC_PERIOD));
        // The tag goes on the whole sequence, so an option still waiting out its delay already
        // counts as animating. With three options the delays are 0, 0.1 and 0.2 s, and the group
        // is busy for about 0.5 s.
        pop->setTag(ANIMATION_TAG);
        option->runAction(pop);
        delay += POP_DELAY_STEP;
    }
    return true;
}

// Unlike the opening, the options fold together without a stagger, so one sound is enough.
bool KORVO_PopButtons::hidePopButtons() {
    if (isAnitionRunning()) return false;
    selectorMenuHidden(activeButton);
    MenuVisible = false;
    for (KORVO_Button* option : options) {
        Action* fold = Sequence::create(DelayTime::create(0.f),
                                        EaseElasticIn::create(ScaleTo::create(FOLD_SECONDS, 0.f), ELASTIC_PERIOD));
        fold->setTag(ANIMATION_TAG);
        option->runAction(fold);
    }
    playEffect();
    return true;
}

bool KORVO_PopButtons::setActiveButton(KORVO_Button* option) {
    const auto found = std::find(options.begin(), options.end(), option);
    if (found == options.end()) return false;
    KORVO_Button* next = activeVariants[static_cast<size_t>(found - options.begin())];
    if (next == activeButton) return false;
    KORVO_Button* previous = activeButton;
    activeButton = next;
    // Drops a fade-out still running on this variant; its closing Hide would otherwise make the
    // new active button vanish.
    next->stopAllActions();
    next->setVisible(true);
    next->runAction(FadeTo::create(FADE_SECONDS, 255));
    if (previous) {
        previous->stopAllActions();
        // Hide comes after the fade, so the old variant stays visible while it dims and then stops
        // taking part in touches.
        previous->runAction(Sequence::create(FadeTo::create(FADE_SECONDS, 0), Hide::create()));
    }
    selectorChangeActive(activeButton);
    return true;
}

void KORVO_PopButtons::onBtnActiveClick(Ref* sender) {
    // Only the variant in view answers: the faded ones lie under it.
    if (!Enabled || sender != activeButton) return;
    if (MenuVisible) {
        hidePopButtons();
    } else {
        showPopButtons();
    }
}

void KORVO_PopButtons::onBtnPopClick(Ref* sender) {
    // Checked before the choice changes: hidePopButtons would refuse during an animation, leaving
    // a new active button with the row not folded.
    if (isAnitionRunning()) return;
    setActiveButton(static_cast<KORVO_Button*>(sender));
    // Folds even when setActiveButton returned false, so tapping the choice that is already active
    // just closes the row.
    hidePopButtons();
}

KORVO_Button* KORVO_PopButtons::getButton(int tag) const {
    const auto found = std::find_if(options.begin(), options.end(),
                                    [tag](const KORVO_Button* option) { return option->getTag() == tag; });
    return found == options.end() ? nullptr : *found;
}

// Removes the first choice with this tag, erasing the same index from both vectors to keep them
// paired. An unknown tag changes nothing.
void KORVO_PopButtons::removeButton(int tag) {
    for (size_t i = 0; i < options.size(); ++i) {
        if (options[i]->getTag() != tag) continue;
        KORVO_Button* variant = activeVariants[i];
        removeChild(options[i]);
        options.erase(options.begin() + static_cast<std::ptrdiff_t>(i));
        activeVariants.erase(activeVariants.begin() + static_cast<std::ptrdiff_t>(i));
        if (variant == activeButton) {
            // The first remaining variant takes over at once, without a fade or the change-active
            // selector. This comes before the old variant is removed, so activeButton does not go
            // on pointing at it; with no choices left it is null, and the next addButton fills it.
            activeButton = activeVariants.empty() ? nullptr : activeVariants.front();
            if (activeButton) {
                activeButton->setOpacity(255);
                activeButton->setVisible(true);
            }
        }
        removeChild(variant);
        return;
    }
}
