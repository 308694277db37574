/*
 * Builds a character from configured pictures and keeps it editable: object and category ids go
 * in, placed child pieces come out. loadObject() has getObjectPart() build both parts, clears what
 * they replace and hands them to placePart(); getObject() uses the same builder for a loose copy
 * that is not added here. The children are the only record of what is placed, so queries, removal
 * and the snapshot walk a fresh list from pieces(). Pieces leave either at once or through a mark
 * that deleteZombie() collects later, and CurrentObject is dropped when its piece goes.
 */
#include "game/bones/CharacterNode.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/render/RenderTexture.h"
#include "engine/scene/Director.h"
#include "game/bones/modelCharacter.h"
#include "game/bones/modelPackConfig.h"

using namespace engine;

// Higher layers get lower numbers: layer 5 gives 85, layer 20 gives 70. The lowest int as a layer
// would give 2147483738, which is held to 2147483647.
int CharacterNode::touchPriority(int layer) {
    // In 64 bits, held to an int: the file's layers reach an int's limits, and the difference must
    // neither wrap nor leave the order of the layers.
    const int64_t priority = int64_t{TOUCH_PRIORITY_BASE} - layer;
    return static_cast<int>(
        std::clamp<int64_t>(priority, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

CharacterNode* CharacterNode::create(modelPackConfig* config) {
    return initAutoreleasedWith(new CharacterNode(), [&](CharacterNode* node) { return node->init(config); });
}

// A null model still yields a node, holding just the default objects.
CharacterNode* CharacterNode::create(modelPackConfig* config, modelCharacter* model) {
    CharacterNode* node = create(config);
    if (node) node->loadFromModel(model);
    return node;
}

// The window size is read once here and every placement and snap test uses it, so this must run
// before any object is loaded.
bool CharacterNode::init(modelPackConfig* config) {
    if (!Node::init()) return false;
    size = Director::getInstance()->getWinSize();
    Config = config;
    EnableCharacterTouch = true;
    return true;
}

// The list is a copy, which lets callers remove children while they loop over it.
std::vector<DressObject*> CharacterNode::pieces() const {
    std::vector<DressObject*> found;
    for (Node* child : getChildren())
        if (auto* piece = dynamic_cast<DressObject*>(child)) found.push_back(piece);
    return found;
}

void CharacterNode::loadDefaultObject() {
    if (!Config) return;
    std::vector<const configObject*> defaults;
    Config->getDefaultObjects(defaults);
    for (const configObject* object : defaults) loadObject(object->id, object->idCategory);
}

// The defaults go first so that, in a category marked onlyone, the snapshot's object replaces the
// default one.
void CharacterNode::loadFromModel(modelCharacter* model) {
    loadDefaultObject();
    if (!model) return;
    for (const auto& object : model->getObjects()) loadObject(object->objectId, object->categoryId);
}

// The y axis is flipped against the window height: in a window 768 high, a category at y 100 with
// an object offset of 50 puts the piece's top edge at 618.
DressObject* CharacterNode::getObjectPart(int objectId, int categoryId, DressObject::enObjectPart part) {
    if (objectId < 0 || categoryId < 0 || !Config) return nullptr;
    const configCategory* category = Config->category(categoryId);
    const configObject* object = category ? category->object(objectId) : nullptr;
    if (!object) return nullptr;

    // The file's place is measured from the top-left corner; the engine's from the bottom-left.
    const Vec2 finalPosition{category->x + object->offsetx, size.height - (category->y + object->offsety)};
    DressObject* piece = nullptr;
    if (part == DressObject::FrontPart) {
        piece = DressObject::create(object->file1);
        if (piece) piece->setFinalLayer(object->level1);
    } else if (!object->file2.empty()) {
        piece = DressObject::create(object->file2);
        if (piece) piece->setFinalLayer(object->level2);
    }
    if (!piece) return nullptr;

    piece->setDeleteNotAllow(category->deleteNotAllow);
    // The anchor is the top-left corner because the configured place is that of the picture's
    // top-left corner.
    piece->setAnchorPoint({0.f, 1.f});
    piece->setFinalPosition(finalPosition);
    piece->setRadius(object->radius);
    piece->setIdObject(objectId);
    piece->setIdCategory(categoryId);
    piece->setDep_idOwner(object->idowner);

    piece->setDiscardTouchOnAlphaChannel(true);
    // Reads the final layer, so it has to follow the setFinalLayer() calls above.
    piece->setPriorityTouch(touchPriority(piece->getFinalLayer()));
    if (category->type == configCategory::Body) {
        // The body blocks touches to what lies under it without reacting itself.
        piece->setNotPassThrough(true);
        if (part == DressObject::FrontPart) piece->setEnabled(false);
    }
    // One short side is enough: a 40 x 200 piece is hit by its whole rectangle. This undoes the
    // setting made above, so it must come after it.
    const Size& picture = piece->getContentSize();
    if (picture.width < SMALL_PIECE || picture.height < SMALL_PIECE) piece->setDiscardTouchOnAlphaChannel(false);
    return piece;
}

// Shifts from window coordinates to the node's centred ones: in a 1024 x 768 window a final
// position of (612, 484) becomes (100, 100).
void CharacterNode::placePart(DressObject* part) {
    part->setSelectorPressed(this, &CharacterNode::pressedDress);
    part->setSelectorRelease(this, &CharacterNode::releaseDress);
    part->setPosition(part->getFinalPosition() - Vec2{size.width / 2.f, size.height / 2.f});
    addChild(part, part->getFinalLayer());
}

// Both parts are built before anything is removed, so an object that cannot be built leaves the
// present pieces of its category in place. The new parts are not children yet when an onlyone
// category is emptied, so they survive it.
void CharacterNode::loadObject(int objectId, int categoryId) {
    deleteZombie();
    DressObject* front = getObjectPart(objectId, categoryId, DressObject::FrontPart);
    DressObject* back = getObjectPart(objectId, categoryId, DressObject::BackPart);
    if (!front && !back) return;
    // No null check is needed: a part was built, which proves that Config and the category exist.
    const configCategory* category = Config->category(categoryId);
    if (category->onlyone) removeAllObjectFromCategory(categoryId);
    if (front && back) {
        front->setObjectPart(back);
        back->setObjectPart(front);
    }
    if (front) placePart(front);
    if (back) {
        back->setIsBackObject(true);
        placePart(back);
    }
    if (animationEnabled && front) front->loadAnimation();
}

DressObject* CharacterNode::getObject(int objectId, int categoryId) {
    DressObject* front = getObjectPart(objectId, categoryId, DressObject::FrontPart);
    if (!front) return nullptr;
    DressObject* back = getObjectPart(objectId, categoryId, DressObject::BackPart);
    front->removeFromDispatcher();
    if (!back) {
        front->setScale(getScaleX(), getScaleY());
        return front;
    }
    // Inside the back part the front one sits with its bottom-left corner on the back's. Only the
    // back is scaled, since a child inherits its parent's scale.
    front->setAnchorPoint({0.f, 0.f});
    front->setPosition(0.f, 0.f);
    back->addChild(front);
    back->setScale(getScaleX(), getScaleY());
    back->removeFromDispatcher();
    front->setObjectPart(back);
    back->setObjectPart(front);
    back->setIsBackObject(true);
    return back;
}

// The point is where the piece's anchor stands, so the anchor's share of the size is taken off to
// reach the top-left corner. For a 100 x 60 piece anchored at its middle, that is 50 to the left
// and 30 up.
bool CharacterNode::isInFinalPosition(DressObject* piece, const Vec2& point) const {
    if (!piece) return false;
    const Vec2 p = convertToNodeSpace(point);
    const Rect box = piece->getBoundingBox();
    const float w = box.size.width / piece->getScaleX();
    const float h = box.size.height / piece->getScaleY();
    const Vec2 anchor = piece->getAnchorPoint();
    const Vec2 target = piece->getFinalPosition();
    const float dx = p.x + size.width / 2.f - w * anchor.x - target.x;
    const float dy = p.y + size.height / 2.f + h - h * anchor.y - target.y;
    // The distance is in node units, so the node's scale turns it into screen points. With a
    // window height of 640 the limit is 19.2: at scale 0.5, 30 units off (15 points) snaps and 40
    // units off (20 points) does not.
    return std::sqrt(dx * dx + dy * dy) * getScaleX() < size.height * SNAP_TOLERANCE;
}

bool CharacterNode::isVisible(int objectId) const {
    const std::vector<DressObject*> placed = pieces();
    return std::any_of(placed.begin(), placed.end(), [&](DressObject* p) { return p->getIdObject() == objectId; });
}

// Two linked parts share their ids and name each other, so each turns up twice; the search keeps
// one entry per piece, and removal meets it once.
std::vector<DressObject*> CharacterNode::piecesOf(int objectId, int categoryId) const {
    std::vector<DressObject*> found;
    for (DressObject* piece : pieces()) {
        if (piece->getIdObject() != objectId || piece->getIdCategory() != categoryId) continue;
        for (DressObject* each : {piece, piece->getObjectPart()})
            if (each && std::find(found.begin(), found.end(), each) == found.end()) found.push_back(each);
    }
    return found;
}

void CharacterNode::visibleObject(int objectId, int categoryId, bool visible) {
    for (DressObject* piece : piecesOf(objectId, categoryId)) piece->setVisible(visible);
}

// Only marks the pieces: they stay children until deleteZombie() runs, at the latest on the next
// loadObject(), while createModel() already skips them.
void CharacterNode::makeZombie(int objectId, int categoryId) {
    for (DressObject* piece : piecesOf(objectId, categoryId)) piece->setToDelete(true);
}

void CharacterNode::deleteZombie() {
    for (DressObject* piece : pieces()) {
        if (!piece->getToDelete()) continue;
        if (piece == CurrentObject) CurrentObject = nullptr;
        removeChild(piece, true);
    }
}

void CharacterNode::removeObject(int objectId, int categoryId) {
    for (DressObject* piece : piecesOf(objectId, categoryId)) {
        piece->stopAllActions();
        if (piece == CurrentObject) CurrentObject = nullptr;
        // The other part may be a loose copy's, outside this node.
        piece->removeFromParent();
    }
}

// Dependence is matched on the owner's object id alone. A dependant within the category itself is
// kept out of the second list, so that no piece is removed twice.
void CharacterNode::removeAllObjectFromCategory(int categoryId) {
    std::vector<DressObject*> ofCategory, dependants;
    const std::vector<DressObject*> placed = pieces();
    for (DressObject* piece : placed)
        if (piece->getIdCategory() == categoryId) ofCategory.push_back(piece);
    for (DressObject* piece : placed) {
        const bool dependant = std::any_of(ofCategory.begin(), ofCategory.end(), [&](DressObject* owner) {
            return piece->getDep_idOwner() == owner->getIdObject();
        });
        if (dependant && std::find(ofCategory.begin(), ofCategory.end(), piece) == ofCategory.end())
            dependants.push_back(piece);
    }
    // Dependants leave before the pieces they depend on.
    for (const auto* group : {&dependants, &ofCategory}) {
        for (DressObject* piece : *group) {
            if (piece == CurrentObject) CurrentObject = nullptr;
            removeChild(piece, true);
        }
    }
}

// The flag also keeps pieces loaded later from starting their animation.
void CharacterNode::disableAllAnimation() {
    animationEnabled = false;
    for (DressObject* piece : pieces()) piece->unloadAnimation();
}

void CharacterNode::enableAllAnimation() {
    animationEnabled = true;
    for (DressObject* piece : pieces()) piece->loadAnimation();
}

void CharacterNode::disableAllTouchDetection() {
    for (DressObject* piece : pieces()) piece->removeFromDispatcher();
}

// The node itself is drawn, so it is briefly scaled and moved to the middle of the texture, (145,
// 145), then put back. Its origin is the character's centre, which centres the picture.
std::unique_ptr<Image> CharacterNode::createImage() {
    RefPtr<RenderTexture> texture = RenderTexture::create(IMAGE_SIZE, IMAGE_SIZE);
    if (!texture) return nullptr;
    const Vec2 position = getPosition();
    const float scaleX = getScaleX(), scaleY = getScaleY();
    setScale(IMAGE_SCALE);
    setPosition(IMAGE_SIZE / 2.f, IMAGE_SIZE / 2.f);
    texture->beginWithClear({0.f, 0.f, 0.f, 0.f});
    texture->draw(this);
    texture->end();
    setScale(scaleX, scaleY);
    setPosition(position);
    return texture->newImage();
}

// Back parts are left out because loadObject() rebuilds both parts from one pair of ids.
modelCharacter* CharacterNode::createModel() const {
    modelCharacter* model = modelCharacter::create();
    model->setCharacterName("character");
    model->setCharacterTypeId(Config ? Config->getCurrentCharacterId() : 0);
    for (DressObject* piece : pieces()) {
        if (piece->getToDelete() || piece->getIsBackObject()) continue;
        model->addObject(modelCharacterObject::create(piece->getLocalZOrder(), piece->getIdCategory(),
                                                      piece->getIdObject(), piece->getPosition().x,
                                                      piece->getPosition().y));
    }
    return model;
}

// CurrentObject is set before the listener is called, so the listener can ask which piece was
// pressed.
void CharacterNode::pressedDress(Ref* sender) {
    if (!EnableCharacterTouch) return;
    CurrentObject = dynamic_cast<DressObject*>(sender);
    selectorPressed(this);
}

// CurrentObject is already null when the listener runs. EnableCharacterTouch is not consulted, so
// a press begun before it was switched off still gets its release.
void CharacterNode::releaseDress(Ref*) {
    CurrentObject = nullptr;
    selectorRelease(this);
}
