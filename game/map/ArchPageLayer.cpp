/*
 * Builds the expedition map and lets the child pan it, pinch it and tap a dig site. init reads the
 * sites and the saved finds, brings the pawn's place into line with them, then lays out the map
 * objects, starts the entrance and sets the first view. While fingers are down the touch handlers
 * move the map and update just measures its speed; once they lift, update lets the map glide on
 * and pulls it off its margins. A tap on an open heap saves the view, hands the site to
 * GameManager and goes to the dig scene. Leaving by the back button or Back key drops the saved
 * view and slides the map home before the scene changes.
 */
#include "game/map/ArchPageLayer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "KORVO/KORVO_AudioEngine.h"
#include "KORVO/KORVO_Bridge.h"
#include "KORVO/KORVO_Button.h"
#include "KORVO/KORVO_KidsControlButton2.h"
#include "KORVO/KORVO_LocalizedString.h"
#include "KORVO/KORVO_Periphery.h"
#include "KORVO/KORVO_TouchObject.h"
#include "engine/actions/Actions.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "game/GameManager.h"

namespace {

// Settings keys. POS_PEDINA is the pawn's place, which init keeps equal to the number of found
// sites. The ARCHMAP_ keys hold the view that cunettaClick saves and setUpView restores; the
// position and zoom count only while ARCHMAP_EXIST is true.
constexpr const char* POS_PEDINA = "POS_PEDINA";
constexpr const char* ARCHMAP_EXIST = "ARCHMAP_EXIST";
constexpr const char* ARCHMAP_ZOOM = "ARCHMAP_ZOOM";
constexpr const char* ARCHMAP_POSX = "ARCHMAP_POSX";
constexpr const char* ARCHMAP_POSY = "ARCHMAP_POSY";
constexpr const char* PEDINA_SCHEDULE = "pedinaScheduleUpdate";
constexpr const char* UPDATE_START = "startUpdate";

// A null touch gives false, so an empty touch0 or touch1 can be passed in directly.
bool holds(const std::vector<engine::Touch*>& touches, const engine::Touch* touch) {
    return touch && std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Seeds the C generator from the time of day: whole seconds times the microseconds, in unsigned
// arithmetic (the product overflows 32 bits most of the time).
void seedFromTimeOfDay() {
    const double now = engine::Director::getInstance()->getWallClockTime();
    const double seconds = std::floor(now);
    // Converting a double straight to 32 bits is undefined once the value does not fit; going
    // through 64 bits first makes the cut a plain wrap-around.
    const auto wholeSeconds = static_cast<uint32_t>(static_cast<uint64_t>(seconds));
    const auto microseconds = static_cast<uint32_t>((now - seconds) * 1e6);
    std::srand(wholeSeconds * microseconds);
}

}  // namespace

// One Glide for all instances of the page. It outlives each of them, so a speed left in it would
// carry into the next visit.
ArchPageLayer::Glide& ArchPageLayer::sharedGlide() {
    static Glide glide;
    return glide;
}

ArchPageLayer* ArchPageLayer::create() {
    return engine::initAutoreleased(new ArchPageLayer());
}

ArchPageLayer::~ArchPageLayer() = default;

bool ArchPageLayer::init() {
    if (!KORVO_PageLayer::init()) return false;
    enableMultiTouches(DispatchByNode);
    // In map pixels, so the width on screen follows the zoom: at scale 1.5 each margin is 75 units
    // wide. update divides by the length of this vector, so it must not be zero.
    mapMargin = {50.f, 50.f};
    clearTouchState();
    seedFromTimeOfDay();
    const engine::Size screen = getScreenSize();

    cartina = engine::Sprite::create(MAP_PICTURE);
    if (!cartina) return false;  // the page frame reports the failed switch
    cartina->setName("cartina");
    // With the anchor at the top left, the map's position is its top left corner: x is the left
    // edge, y the top edge, and y minus the scaled height the bottom edge. The position limits
    // further down rely on this.
    cartina->setAnchorPoint({0.f, 1.f});
    addChild(cartina, 0);
    // One margin less than the picture on each axis, so the minimum zoom worked out from it leaves
    // a margin's width of picture to spare.
    mapSize = {cartina->getContentSize().width - mapMargin.x, cartina->getContentSize().height - mapMargin.y};

    title = engine::Sprite::create(addLocalizedSuffix("main_title", "png"));
    if (title) {
        title->setName("title");
        title->setAnchorPoint({0.5f, 1.f});
        title->setScale(screen.height / title->getContentSize().height * 0.125f);
        // Parked above the screen: with the top anchor and two own heights of offset, even its
        // lower edge is one height above the screen's top. The subtitle hangs from that lower
        // edge.
        title->setPosition(screen.width / 2, screen.height + 2 * title->getBoundingBox().size.height);
        title->setVisible(false);
        addChild(title, 1);
    }
    subtitle = engine::Sprite::create("main_subtitle_mappa.png");
    if (subtitle) {
        subtitle->setName("subtitle");
        subtitle->setAnchorPoint({0.5f, 1.f});
        subtitle->setScale(screen.height / subtitle->getContentSize().height * 0.056f);
        const float titleBottom = title ? title->getPositionY() - title->getBoundingBox().size.height : screen.height;
        subtitle->setPosition(screen.width / 2, titleBottom);
        subtitle->setVisible(false);
        addChild(subtitle, 1);
    }

    loadPositions();
    engine::Settings& settings = engine::Settings::getInstance();
    // Without sites there is nothing to reconcile: writing now would wipe every find.
    if (!positions.empty() && !KORVO_Bridge::sharedBridge()->existFile(GameManager::PROGRESS_FILE)) {
        createFoundFile();
        settings.setInt(POS_PEDINA, 0);
        settings.flush();
    }
    // Read after the possible reset above, so a fresh progress file starts with the pawn at 0.
    posPedina = settings.getInt(POS_PEDINA, 0);
    if (!positions.empty()) {
        if (!loadFoundDinosauro()) {
            std::vector<FoundEntry> entries;
            for (const auto& site : positions) {
                // The saved pawn place stands in for the unusable file: with 3 saved, sites with
                // an order below 3 count as found. This sets every site's flag, because the failed
                // load may already have changed some of them.
                site->setFound(site->getOrder() < posPedina);
                entries.push_back({site->getKey(), site->getFound()});
            }
            GameManager::writeFoundFile(entries);
            KORVO_Bridge::sharedBridge()->trackEvent("Error", "Map", "Read found file error", 0);
        }
        // The finds win over the saved place: with 5 saved and 4 sites found, the pawn goes back
        // to 4.
        const auto found = static_cast<int>(
            std::count_if(positions.begin(), positions.end(), [](const auto& site) { return site->getFound(); }));
        if (found != posPedina) {
            posPedina = found;
            settings.setInt(POS_PEDINA, posPedina);
            settings.flush();
            KORVO_Bridge::sharedBridge()->trackEvent("Error", "Map", "Pos pedina uncorrected", 0);
        }
    }

    // The order matters from here. The heaps need the final finds and pawn place, the entrance
    // needs the decorations, and the view needs the pawn and the map objects. The decorations must
    // also follow the heaps, because stesuraCunette empties the map picture.
    stesuraCunette();
    addDecorations();
    runEntrance();
    setUpView();
    // Without a finger down, update sets the map's position on each frame, the same position that
    // glideToPawn animates, so its start is put off.
    scheduleOnce([this](float) { scheduleUpdate(); }, UPDATE_START_DELAY, UPDATE_START);
    return true;
}

// --- Data files ---------------------------------------------------------------------------------------

void ArchPageLayer::loadPositions() {
    positions.clear();
    for (const MapPositionObj& site : GameManager::readMapPositions())
        positions.push_back(std::make_unique<ArchMapPositionObj>(site.key, site.order, site.x, site.y));
    // Path order decides the drawing order, which heap wins where two overlap, and the order of
    // popping in. The stable sort keeps sites of equal order as they were read, so the pawn's
    // choice between them does not change from run to run.
    std::stable_sort(positions.begin(), positions.end(),
                     [](const auto& a, const auto& b) { return a->getOrder() < b->getOrder(); });
}

void ArchPageLayer::createFoundFile() {
    std::vector<FoundEntry> entries;
    for (const auto& site : positions) entries.push_back({site->getKey(), false});
    GameManager::writeFoundFile(entries);
}

// Fills in the found flags as it reads and returns whether the file matches the sites. The flags
// may be partly set when it returns false, so the caller must then set them all itself. An entry
// without an id or found attribute reads as 0.
bool ArchPageLayer::loadFoundDinosauro() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string text = files.getStringFromFile(files.getWritablePath() + GameManager::PROGRESS_FILE);
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return false;
    const pugi::xpath_node_set entries = document.select_nodes("dinosauri/dinosauro");
    std::set<int> listed;
    bool repeated = false;
    for (const pugi::xpath_node& node : entries) {
        const int id = node.node().attribute("id").as_int(0);
        const int found = node.node().attribute("found").as_int(0);
        repeated |= !listed.insert(id).second;
        const auto site =
            std::find_if(positions.begin(), positions.end(), [id](const auto& s) { return s->getKey() == id; });
        // Any value other than 1 means not found; an id that belongs to no site changes no flag.
        if (site != positions.end()) (*site)->setFound(found == 1);
    }
    // A repeated id can make the count right while a site has no entry at all: that site could
    // never be found, so the file counts as wrong.
    const bool everySiteListed = std::all_of(positions.begin(), positions.end(),
                                             [&listed](const auto& site) { return listed.count(site->getKey()) > 0; });
    return entries.size() == positions.size() && !repeated && everySiteListed;
}

// --- Sites ----------------------------------------------------------------------------------------------

void ArchPageLayer::stesuraCunette() {
    // Empties the map before rebuilding it, so the lists and the pawn pointer do not keep naming
    // removed children and the pawn's timer is not left running without a pawn.
    cartina->removeAllChildren();
    mapObjects.clear();
    cunette.clear();
    pedina = nullptr;
    unschedule(PEDINA_SCHEDULE);
    const float mapHeight = cartina->getContentSize().height;
    for (const auto& site : positions) {
        KORVO_TouchObject* heap = KORVO_TouchObject::create("mucchioterra.png");
        if (!heap) continue;  // nothing to tap: the site is left out
        const std::string key = std::to_string(site->getKey());
        heap->setName("cunetta" + key);
        // Sites count y from the picture's top edge, nodes from the bottom: y 200 on a picture
        // 1500 high becomes 1300.
        heap->setPosition(site->getPosition().x, mapHeight - site->getPosition().y);
        // The page finds the tapped heap itself through getCunettaAt, so the heap leaves the
        // dispatcher. Its tag carries the site key on to cunettaClick.
        heap->removeFromDispatcher();
        heap->setDiscardTouchOnAlphaChannel(false);
        heap->setTag(site->getKey());
        heap->setLocked(false);
        cartina->addChild(heap, 1);
        mapObjects.push_back(heap);
        cunette.push_back(heap);

        KORVO_TouchObject* marker = nullptr;
        // A found site shows its thumbnail in place of the heap. The hidden heap stays in cunette
        // and getCunettaAt does not look at visibility, so the site can still be opened again.
        if (site->getFound()) {
            marker = KORVO_TouchObject::create("thumb" + key + ".png");
            heap->setVisible(false);
        } else {
            marker = KORVO_TouchObject::create("map_puntointerrogativo.png");
        }
        if (marker) {
            marker->setName("marker" + key);
            marker->removeFromDispatcher();
            marker->setScale(heap->getScale());
            marker->setPosition(heap->getPosition());
            // Sets markers apart from heaps, whose tag is their site key; popIn uses it to choose
            // what makes a sound.
            marker->setTag(MARKER_TAG);
            cartina->addChild(marker, 1);
            mapObjects.push_back(marker);
        }

        // The pawn stands on the first site whose order equals its place. When no site has that
        // order, as may happen once the path is finished, there is no pawn and pedina stays null,
        // so its users must check it.
        if (site->getOrder() == posPedina && !pedina) {
            pedina = KORVO_TouchObject::create("pedina.png");
            if (pedina) {
                pedina->setName("pedina");
                pedina->setScale(heap->getScale());
                pedina->setPosition(heap->getPosition());
                pedina->setSelectorRelease(this, &ArchPageLayer::pedinaClick);
                // It takes no taps and lets them through to the heap under it.
                pedina->setNotPassThrough(false);
                pedina->setEnabled(false);
                cartina->addChild(pedina, 1);
                mapObjects.push_back(pedina);
                schedule([this](float dt) { pedinaScheduleUpdate(dt); }, PEDINA_INTERVAL, PEDINA_SCHEDULE);
            }
        }
        // Sites up to and including the pawn's are open: with the pawn at 3, order 3 can be dug
        // and order 4 is locked.
        if (site->getOrder() > posPedina) heap->setLocked(true);
    }
}

// Compares in map coordinates, where the heaps' boxes lie, so zoom and pan need no further
// handling. Where boxes overlap, the earlier site on the path wins.
KORVO_TouchObject* ArchPageLayer::getCunettaAt(const engine::Vec2& worldPoint) const {
    const engine::Vec2 onMap = toMap(worldPoint);
    for (KORVO_TouchObject* heap : cunette) {
        const engine::Rect box = heap->getBoundingBox();
        // A heap scaled to nothing (popping in) has an empty box, which still "contains" its corner.
        if (box.size.width <= 0.f || box.size.height <= 0.f) continue;
        if (box.containsPoint(onMap)) return heap;
    }
    return nullptr;
}

KORVO_TouchObject* ArchPageLayer::getCunetta(engine::Touch* touch) const {
    return touch ? getCunettaAt(touch->getLocation()) : nullptr;
}

// The tap sound comes before the checks, so a locked heap still answers with a sound though
// nothing opens.
void ArchPageLayer::cunettaClick(engine::Ref* sender) {
    auto* heap = dynamic_cast<KORVO_TouchObject*>(sender);
    KORVO_AudioEngine::sharedInstance()->playEffect("tap2_fase1.mp3");
    if (!heap || heap->getLocked() || leaving) return;

    engine::Settings& settings = engine::Settings::getInstance();
    // Saved before the scene changes, so that the next map page opens on the same part of the map.
    settings.setBool(ARCHMAP_EXIST, true);
    settings.setFloat(ARCHMAP_ZOOM, cartina->getScale());
    settings.setFloat(ARCHMAP_POSX, cartina->getPositionX());
    settings.setFloat(ARCHMAP_POSY, cartina->getPositionY());
    settings.flush();

    GameManager* manager = GameManager::sharedInstance();
    const int key = heap->getTag();
    manager->setKey(key);
    manager->setDinoFounded(false);
    const auto site =
        std::find_if(positions.begin(), positions.end(), [key](const auto& s) { return s->getKey() == key; });
    if (site != positions.end() && (*site)->getFound()) manager->setDinoFounded(true);
    // Lets setUpView notice progress on return. With the pawn at 3 this stores 4; if POS_PEDINA
    // has become 4 by then, the map glides to the pawn, and if it is still 3 the saved view stays
    // put.
    manager->setNextPosPedina(posPedina + 1);
    runScene(GameManager::SceneDig, true, TransitionCurtain);
}

void ArchPageLayer::playSoundCunetta() {
    // The remainder picks one of four sounds, numbered 0 to 3.
    KORVO_AudioEngine::sharedInstance()->playEffect("cunetta_up_" + std::to_string(std::rand() % 4) + ".mp3");
}

void ArchPageLayer::showSprite(engine::Node* node) {
    if (node) node->setVisible(true);
}

// Does nothing while an action runs on the pawn: the start point is read here, and taking it in
// mid-jump would make the pawn drift from its site. The jumps go right, left and back to that
// point, and the wobble ends at angle 0, so both leave the pawn as it was.
void ArchPageLayer::pedinaScheduleUpdate(float) {
    if (!pedina || pedina->getNumberOfRunningActions() > 0) return;
    const engine::Vec2 at = pedina->getPosition();
    const float d = pedina->getBoundingBox().size.width / 5;
    if (std::rand() % 2 == 0) {
        pedina->runAction(engine::Sequence::create(engine::JumpTo::create(0.3f, {at.x + d, at.y}, d, 1),
                                                   engine::JumpTo::create(0.3f, {at.x - d, at.y}, d, 1),
                                                   engine::JumpTo::create(0.3f, at, d, 1)));
        KORVO_AudioEngine::sharedInstance()->playEffect("pedina_molla.mp3");
    } else {
        pedina->runAction(engine::Repeat::create(
            engine::Sequence::create(engine::RotateTo::create(0.1f, 10.f), engine::RotateTo::create(0.2f, -10.f),
                                     engine::RotateTo::create(0.1f, 0.f)),
            3));
        KORVO_AudioEngine::sharedInstance()->playEffect("pedina_ohoh.mp3");
    }
}

void ArchPageLayer::pedinaClick(engine::Ref*) {
    // The pawn is disabled: its taps go to the heap beneath.
}

void ArchPageLayer::btnAdvPressed(engine::Ref*) {
    KORVO_Periphery::crossPromotionOpenStore();
}

// --- Decorations and view ---------------------------------------------------------------------------

void ArchPageLayer::addDecorations() {
    const engine::Size screen = getScreenSize();
    backButton = KORVO_Button::create("btn_back.png");
    if (backButton) {
        backButton->setName("backButton");
        backButton->setAnchorPoint({0.5f, 0.5f});
        const engine::Size size = backButton->getContentSize();
        // Waits beyond the top left corner; buttonIndietroClick sends it back to this same spot.
        backButton->setPosition(-size.width, screen.height + size.height);
        backButton->setScale(screen.height / size.height / 6);
        backButton->setSelectorRelease(this, &ArchPageLayer::buttonIndietroClick);
        addChild(backButton, 2);
    }
    professor = engine::Sprite::create("prof_osso.png");
    if (professor) {
        professor->setName("professor");
        professor->setScale(screen.height / professor->getContentSize().height * 0.5f);
        // Anchored at its right edge and placed at x 0, the figure stands just outside the left
        // side, so a move by its own width brings it fully in. The iguanodon mirrors this on the
        // right.
        professor->setAnchorPoint({1.f, 0.f});
        professor->setPosition(0.f, 0.f);
        addChild(professor, 1);
    }
    iguanodon = engine::Sprite::create("iguanodonte.png");
    if (iguanodon) {
        iguanodon->setName("iguanodon");
        iguanodon->setScale(screen.height / iguanodon->getContentSize().height / 2.5f);
        iguanodon->setAnchorPoint({0.f, 0.f});
        iguanodon->setPosition(screen.width, 0.f);
        addChild(iguanodon, 1);
    }
    if (posPedina >= SITES_ON_THE_PATH) {
        // The path is complete: the iguanodon gives its corner to a sign for another game.
        if (iguanodon) iguanodon->setVisible(false);
        if (engine::Sprite* sign = engine::Sprite::create("map_path_adv.png")) {
            sign->setName("advSign");
            sign->setAnchorPoint({1.f, 0.f});
            // The sign and its button are children of the map picture: their positions are in map
            // pixels and they pan and zoom with it.
            sign->setPosition(cartina->getContentSize().width, 0.f);
            cartina->addChild(sign);
        }
        if (KORVO_KidsControlButton2* adv = KORVO_KidsControlButton2::create("map_btn_adv.png")) {
            adv->setName("advButton");
            adv->setEnableSemplifiedKidsControl(true);
            adv->setAnchorPoint({0.f, 0.f});
            adv->setPosition(1324.f, 100.f);
            adv->setSelectorRelease(this, &ArchPageLayer::btnAdvPressed);
            cartina->addChild(adv);
        }
    }
}

void ArchPageLayer::runEntrance() {
    using namespace engine;
    const Size screen = getScreenSize();
    auto later = [](FiniteTimeAction* action) { return Sequence::create(DelayTime::create(ENTRANCE_DELAY), action); };
    if (title) {
        // The title is made visible when its move starts and comes to rest with its top at 98% of
        // the screen height.
        title->runAction(later(Sequence::create(
            CallFunc::create([this] { showSprite(title); }),
            EaseExponentialOut::create(MoveTo::create(2.f, {title->getPositionX(), screen.height * 0.98f})))));
    }
    if (subtitle) {
        // The subtitle ends directly under the title. On a screen 1000 high the title is 125 high
        // and rests with its top at 980, so the subtitle's top goes to 855. Without a title it
        // takes the title's place.
        const float x = title ? title->getPositionX() : subtitle->getPositionX();
        const float titleHeight = title ? title->getBoundingBox().size.height : 0.f;
        subtitle->runAction(later(Sequence::create(
            CallFunc::create([this] { showSprite(subtitle); }),
            EaseExponentialOut::create(MoveTo::create(2.f, {x, screen.height * 0.98f - titleHeight})))));
    }
    if (iguanodon) {
        iguanodon->runAction(
            later(EaseExponentialOut::create(MoveBy::create(2.f, {-iguanodon->getBoundingBox().size.width, 0.f}))));
    }
    if (professor) {
        professor->runAction(
            later(EaseExponentialOut::create(MoveBy::create(2.f, {professor->getBoundingBox().size.width, 0.f}))));
    }
    if (backButton) {
        const Size size = backButton->getBoundingBox().size;
        // The button is anchored at its centre, so half its scaled size is added to a gap of 1% of
        // the screen height, the same gap on the left and at the top.
        const Vec2 rest{screen.height / 100 + size.width / 2, screen.height - screen.height / 100 - size.height / 2};
        backButton->runAction(later(EaseExponentialOut::create(MoveTo::create(2.f, rest))));
    }
}

void ArchPageLayer::setUpView() {
    const engine::Size screen = getScreenSize();
    engine::Settings& settings = engine::Settings::getInstance();
    const bool stored = settings.getBool(ARCHMAP_EXIST, false);
    const float zoom = settings.getFloat(ARCHMAP_ZOOM, 0.f);
    const float x = settings.getFloat(ARCHMAP_POSX, 0.f);
    const float y = settings.getFloat(ARCHMAP_POSY, 0.f);
    // The standard zoom makes the map 1.7 screens wide: a picture 2048 wide on a screen 1024 wide
    // gets 0.85. A pinch may go up to twice this.
    zoomBase = static_cast<float>(static_cast<double>(screen.width) / cartina->getContentSize().width * 1.7);

    // A view saved with a zoom the map cannot take (a damaged or hand-edited settings file) is not
    // restored; a zoom outside the pinch's limits is brought back inside them, with the map kept
    // over the screen.
    if (stored && std::isfinite(zoom) && zoom > 0.f && std::isfinite(x) && std::isfinite(y)) {
        const float limited = std::max(getMinimumZoom(), std::min(zoom, 2.f * zoomBase));
        // The scale has to be set before the position, because getNewPositionCartina works with
        // the map's scaled size.
        cartina->setScale(limited);
        cartina->setPosition(limited == zoom ? engine::Vec2{x, y} : getNewPositionCartina({x, y}));
        // The pawn has just moved on: show the child where it went.
        if (GameManager::sharedInstance()->getNextPosPedina() == settings.getInt(POS_PEDINA, 0) && pedina)
            glideToPawn(0.4f);
        return;
    }
    // With no usable saved view, the map starts with its top left corner in the screen's, then
    // glides to the pawn while the objects pop in.
    cartina->setScale(zoomBase);
    cartina->setPosition(0.f, screen.height);
    if (pedina) glideToPawn(ENTRANCE_DELAY);
    popIn();
}

// The map position that puts the pawn in the middle of the screen, as far as the map's edges
// allow. Needs a pawn. On a 1000 by 600 screen at scale 0.5, with a picture 1600 high and the pawn
// at (1200, 1000), x is 500 - 600 = -100 and y is 300 + 800 - 500 = 600.
engine::Vec2 ArchPageLayer::pawnCentredPosition() const {
    const engine::Size screen = getScreenSize();
    const float s = cartina->getScale();
    const engine::Vec2 p = pedina->getPosition();
    const float bh = cartina->getBoundingBox().size.height;
    return getNewPositionCartina({screen.width / 2 - p.x * s, screen.height / 2 + bh - p.y * s});
}

// The target is worked out now, not after the delay, so the map's scale must already be final when
// this is called.
void ArchPageLayer::glideToPawn(float delay) {
    using namespace engine;
    cartina->runAction(
        Sequence::create(DelayTime::create(delay), EaseInOut::create(MoveTo::create(1.f, pawnCentredPosition()), 1.f)));
}

void ArchPageLayer::popIn() {
    using namespace engine;
    for (size_t i = 0; i < mapObjects.size(); ++i) {
        KORVO_TouchObject* object = mapObjects[i];
        object->setScale(0.f);
        // Each object starts a tenth of a second after the one before it, so they appear one by
        // one along the path.
        auto* wait = DelayTime::create(ENTRANCE_DELAY + 0.1f * static_cast<float>(i));
        auto* grow = EaseElasticOut::create(ScaleTo::create(1.f, 1.f), 0.5f);
        // The sound belongs to the marker alone; otherwise a site would sound again for its heap,
        // and the pawn would sound too.
        if (object->getTag() == MARKER_TAG)
            object->runAction(Sequence::create(wait, CallFunc::create([this] { playSoundCunetta(); }), grow));
        else
            object->runAction(Sequence::create(wait, grow));
    }
}

void ArchPageLayer::onEnter() {
    KORVO_PageLayer::onEnter();
    KORVO_Periphery::choosePopUp();
}

// --- Leaving ------------------------------------------------------------------------------------------

void ArchPageLayer::buttonIndietroClick(engine::Ref*) {
    using namespace engine;
    // Blocks a second press or Back key while the page is already on its way out; cunettaClick
    // checks the same flag.
    if (leaving || isLeaving()) return;
    leaving = true;
    setInputEnabled(false);
    if (backButton) backButton->removeFromDispatcher();
    Settings& settings = Settings::getInstance();
    // Leaving for the game selector drops the saved view, so the next visit opens with the full
    // entrance.
    settings.setBool(ARCHMAP_EXIST, false);
    settings.flush();

    const Size screen = getScreenSize();
    auto away = [](ActionInterval* move) { return EaseExponentialIn::create(move); };
    if (title) title->runAction(away(MoveTo::create(1.f, {title->getPositionX(), screen.height * 2.5f})));
    if (subtitle) {
        const float x = title ? title->getPositionX() : subtitle->getPositionX();
        const float titleHeight = title ? title->getBoundingBox().size.height : 0.f;
        subtitle->runAction(away(MoveTo::create(1.f, {x, screen.height * 2.5f - titleHeight})));
    }
    if (iguanodon) iguanodon->runAction(away(MoveBy::create(1.f, {iguanodon->getBoundingBox().size.width, 0.f})));
    if (professor) professor->runAction(away(MoveBy::create(1.f, {-professor->getBoundingBox().size.width, 0.f})));
    if (backButton) {
        const Size size = backButton->getContentSize();
        backButton->runAction(away(MoveTo::create(1.f, {-size.width, screen.height + size.height})));
    }
    // Touching: the update only measures while the map slides home, it never glides.
    isTouching = true;
    // A glide to the pawn may still be running and would fight the slide home over the map's
    // position.
    cartina->stopAllActions();
    // The scene change is asked for when the map is home after 0.4 seconds, while the one-second
    // moves of the other sprites are still under way.
    cartina->runAction(Sequence::create(EaseInOut::create(MoveTo::create(0.4f, {0.f, screen.height}), 1.f),
                                        CallFunc::create([this] { endOfCartinaReturn(); })));
}

void ArchPageLayer::endOfCartinaReturn() {
    // Stopped first, so that no later frame can measure a speed again after it is cleared.
    unscheduleUpdate();
    // The slide home was measured as a drag; the next visit must not drift with it.
    sharedGlide().speed = 0.f;
    sharedGlide().lastPosition = cartina->getPosition();
    runScene(GameManager::SceneGameSelector, false, TransitionSlideFromTop);
}

void ArchPageLayer::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::Back) return;
    buttonIndietroClick(nullptr);
}

// --- Pan and zoom -------------------------------------------------------------------------------------

float ArchPageLayer::getMinimumZoom() const {
    const engine::Size screen = getScreenSize();
    if (mapSize.width <= 0.f || mapSize.height <= 0.f) return zoomBase;
    // The larger ratio covers the screen on both axes. With a 1000 by 600 screen and mapSize 2000
    // by 1500 the ratios are 0.5 and 0.4, so 0.5 is the limit; the picture, 2050 wide, then shows
    // 1025 units.
    return std::max(screen.height / mapSize.height, screen.width / mapSize.width);
}

engine::Vec2 ArchPageLayer::toMap(const engine::Vec2& worldPoint) const {
    return cartina->convertToNodeSpace(worldPoint);
}

// The middle between two fingers in map pixels, which names a spot on the picture and not on the
// screen: 100 and 300 give 200.
engine::Vec2 ArchPageLayer::pinchMidpointOf(const engine::Vec2& a, const engine::Vec2& b) const {
    const engine::Vec2 p = toMap(a), q = toMap(b);
    return {std::min(p.x, q.x) + std::abs(p.x - q.x) / 2, std::min(p.y, q.y) + std::abs(p.y - q.y) / 2};
}

// Moves the map with elastic margins. overflow tells how far a margin has come into view and which
// way the map must go to hide it again; update turns it into a pull. At scale 1 with a margin of
// 50, x -20 is accepted and leaves overflow.x at -30, while x 10 would give -60, so the map is
// held at 0 and overflow.x at -50.
void ArchPageLayer::setNewPositionCartina(const engine::Vec2& p) {
    const engine::Size screen = getScreenSize();
    const float s = cartina->getScale();
    const float mx = s * mapMargin.x, my = s * mapMargin.y;
    const engine::Size box = cartina->getBoundingBox().size;
    const float bw = box.width, bh = box.height;
    overflow = {0.f, 0.f};
    engine::Vec2 r = p;

    if (screen.width - (p.x + bw - mx) > 0) overflow.x = screen.width - (p.x + bw - mx);
    if (screen.height - (p.y - my) > 0) overflow.y = screen.height - (p.y - my);
    if (p.x + mx > 0) overflow.x = -(p.x + mx);
    if ((p.y - bh) + my > 0) overflow.y = -((p.y - bh) + my);

    if (overflow.x <= -mx) {
        r.x = 0.f;
        overflow.x = -mx;
    }
    if (overflow.y <= -my) {
        r.y = bh;
        overflow.y = -my;
    }
    if (overflow.x >= mx) {
        r.x = screen.width - bw;
        overflow.x = mx;
    }
    if (overflow.y >= my) {
        r.y = screen.height;
        overflow.y = my;
    }
    cartina->setPosition(r);
}

// The strict counterpart of setNewPositionCartina: it allows no gap at the edges, moves nothing
// and leaves overflow alone. With a map 1200 wide on a screen 1000 wide, x 40 becomes 0 and x -350
// becomes -200.
engine::Vec2 ArchPageLayer::getNewPositionCartina(const engine::Vec2& point) const {
    const engine::Size screen = getScreenSize();
    const engine::Size box = cartina->getBoundingBox().size;
    engine::Vec2 r = point;
    r.x = std::min(r.x, 0.f);
    if (r.x + box.width < screen.width) r.x = screen.width - box.width;
    r.y = std::max(r.y, screen.height);
    if (r.y - box.height > 0) r.y = box.height;
    return r;
}

void ArchPageLayer::update(float dt) {
    Glide& glide = sharedGlide();
    const engine::Vec2 position = cartina->getPosition();
    if (!glide.started) {
        glide = Glide{};
        glide.started = true;
        glide.lastPosition = position;
    }
    if (isTouching) {
        // A frame without time (the first after coming back to the foreground) measures nothing.
        if (dt <= 0.f) return;
        // The speed is replaced on each frame, so the last frame before release decides the glide:
        // 12 units in 0.016 seconds give 750 per second, and a finger held still gives 0 and no
        // glide. The test on distance avoids dividing by zero.
        const engine::Vec2 delta = position - glide.lastPosition;
        const float distance = delta.length();
        glide.speed = distance / dt;
        glide.direction = distance > 0.f ? delta / distance : engine::Vec2{};
        glide.lastPosition = position;
        return;
    }
    glide.speed = std::min(glide.speed, MAX_GLIDE_SPEED);
    glide.step = glide.direction * (glide.speed * dt);
    glide.speed *= GLIDE_DECAY;
    // Draws the map back from its margins, by an amount per frame that shrinks with the overflow.
    // An overflow of -30 against a margin of (50, 50), length about 70.7, moves the map by about
    // -2.5; setNewPositionCartina then measures the overflow afresh.
    if (overflow.length() > 0.f) glide.step += overflow / mapMargin.length() * 6.f;
    setNewPositionCartina(position + glide.step);
    // Where the glide left the map: the next touch measures its finger from here, not the glide.
    glide.lastPosition = cartina->getPosition();
}

void ArchPageLayer::clearTouchState() {
    overflow = {};
    isTouching = false;
    isPinching = false;
    isTapCandidate = false;
    touch0.reset();
    touch1.reset();
    touchedCunetta = nullptr;
    startPosition = {};
    pinchMidpoint = {};
}

void ArchPageLayer::releaseTouch(engine::Touch* touch) {
    if (touch->getId() == 1) touch1.reset();
    if (touch->getId() == 0) touch0.reset();
}

void ArchPageLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    isPinching = false;
    isTapCandidate = false;
    touchedCunetta = nullptr;
    isTouching = true;
    // onTouchesEnded compares the map with this place to tell a tap from a drag.
    startPosition = cartina->getPosition();
    for (engine::Touch* touch : touches) {
        touchedCunetta = getCunetta(touch);
        if (touch->getId() == 1) touch1 = touch;
        if (touch->getId() == 0) {
            touch0 = touch;
            isTapCandidate = true;
        }
        // The fingers may land in separate events: the first is still held in its slot when the
        // second arrives. The spot between them is fixed here for the whole pinch, and pinchStep
        // keeps bringing it back under the fingers.
        if (touch0 && touch1) {
            pinchMidpoint = pinchMidpointOf(touch0->getLocation(), touch1->getLocation());
            isPinching = true;
            isTapCandidate = false;
        }
    }
}

void ArchPageLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!isPinching) {
        engine::Touch* finger = touch0 ? touch0.get() : touch1.get();
        // A held finger that is not in this event has not moved (its previous location is stale).
        const engine::Vec2 delta = holds(touches, finger) ? finger->getDelta() : engine::Vec2{};
        setNewPositionCartina(cartina->getPosition() + delta);
        return;
    }
    if (touch0 && touch1) pinchStep(touches);
}

void ArchPageLayer::pinchStep(const std::vector<engine::Touch*>& touches) {
    const engine::Size screen = getScreenSize();
    // A finger missing from this event has not moved, so its present place also serves as its
    // previous one.
    auto previous = [&touches](const engine::Touch* touch) {
        return holds(touches, touch) ? touch->getPreviousLocation() : touch->getLocation();
    };
    const engine::Vec2 now0 = touch0->getLocation(), now1 = touch1->getLocation();
    const float d = now0.distance(now1) - previous(touch0.get()).distance(previous(touch1.get()));
    // A change of a fifth of the screen width or more in one step is not taken as a zoom.
    if (d != 0.f && std::abs(d) < screen.width / 5) {
        const double s = cartina->getScale();
        // Opening multiplies by 1 + b and closing divides by the same factor, so equal steps
        // cancel out. On a screen 1500 wide, 100 units of opening give b = 0.1 and take scale 1 to
        // 1.1; 100 units of closing bring it back to 1.
        const double b = d / (screen.width / 1.5);
        if (d > 0) {
            const double grown = (b + 1) * s;
            // A step past the limit is dropped, not clamped.
            if (grown <= 2.0 * zoomBase) cartina->setScale(static_cast<float>(grown));
        } else {
            const double shrunk = s / (1 - b);
            cartina->setScale(std::max(static_cast<float>(shrunk), getMinimumZoom()));
        }
    }
    // Pull the point that was under the fingers back under them. The difference is in map pixels:
    // below scale 1 a full step of it would overshoot and the map would swing.
    const engine::Vec2 mid = pinchMidpointOf(now0, now1);
    // At scale 0.5 a difference of 20 map pixels is 10 on screen, and the pull of 0.5 moves the
    // map by just that. At scale 2 it is 40 on screen and the map moves 20, leaving the rest to
    // later steps.
    const float pull = std::min(1.f, cartina->getScale());
    setNewPositionCartina(cartina->getPosition() + (mid - pinchMidpoint) * pull);
}

void ArchPageLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    isTouching = false;
    const float tolerance = getScreenSize().height / 100;
    for (engine::Touch* touch : touches) {
        if (touch->getId() > 1) break;
        if (isTapCandidate && !isPinching) {
            // A tap counts when the finger lifts over the heap it came down on and the map has
            // moved less than 1% of the screen height on both axes since then.
            KORVO_TouchObject* heap = getCunetta(touch);
            const engine::Vec2 now = cartina->getPosition();
            if (heap && heap == touchedCunetta && std::abs(startPosition.x - now.x) < tolerance &&
                std::abs(startPosition.y - now.y) < tolerance) {
                cunettaClick(heap);
            }
        }
        // Cleared inside the loop, so a further touch in the same event cannot count as a tap as
        // well.
        isPinching = false;
        isTapCandidate = false;
        touchedCunetta = nullptr;
        releaseTouch(touch);
    }
}

// Ends the gesture as onTouchesEnded does but opens no site, even if the finger was resting on a
// heap.
void ArchPageLayer::onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event*) {
    isTouching = false;
    isPinching = false;
    isTapCandidate = false;
    touchedCunetta = nullptr;
    for (engine::Touch* touch : touches) {
        if (touch->getId() > 1) break;
        releaseTouch(touch);
    }
}
