#include "game/GameManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include "KORVO/KORVO_Bridge.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/TextureCache.h"
#include "game/bones/BonesPageLayer.h"
#include "game/dig/DigPageLayer.h"
#include "game/map/ArchPageLayer.h"
#include "game/menus/GameSelectorPageLayer.h"
#include "game/menus/mainPageLayer.h"
#include "game/paint/PaintPageLayer.h"
#include "game/puzzle/puzzlePageLayer.h"

namespace {

// The full path is for reading; saveProgress hands writeFileAtomically the bare file name instead.
std::string progressPath() { return engine::FileUtils::getInstance().getWritablePath() + GameManager::PROGRESS_FILE; }

// Filled in place by loadProgress, because a pugi::xml_document cannot be copied. A file that
// exists but is not parsedWhole still has a usable, partial document.
struct ProgressDocument {
    pugi::xml_document document;
    bool exists = false;
    bool parsedWhole = false;
    std::string bytes;  // as read, for the copy kept aside
};

// Loads what parses; pugixml keeps the part of a broken document it read before the fault.
void loadProgress(ProgressDocument& progress) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string path = progressPath();
    progress.exists = files.isFileExist(path);
    // A missing file leaves parsedWhole false, just as a broken one does. A caller must therefore
    // know that the file exists before it calls saveProgress, which would otherwise write an empty
    // copy aside and a new progress file.
    if (!progress.exists) return;
    progress.bytes = files.getStringFromFile(path);
    // load_buffer parses its own copy of the text, so bytes stays exactly as read and can be
    // written out again later.
    const pugi::xml_parse_result result = progress.document.load_buffer(progress.bytes.data(), progress.bytes.size());
    progress.parsedWhole = static_cast<bool>(result);
    if (!progress.parsedWhole) {
        KORVO_Bridge::sharedBridge()->trackEvent("Error", GameManager::PROGRESS_FILE,
                                                 std::string("parse: ") + result.description() + " at " +
                                                     std::to_string(result.offset),
                                                 0);
    }
}

// Writes `document` as the progress file; what was there and did not parse is kept aside first.
bool saveProgress(const ProgressDocument& progress, const pugi::xml_document& document) {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // Without its copy aside, the unreadable part of the file would be lost with this write.
    if (progress.exists && !progress.parsedWhole &&
        !files.writeFileAtomically(std::string(GameManager::PROGRESS_FILE) + ".bad", progress.bytes)) {
        return false;
    }
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_auto);
    const std::string text = out.str();
    // Where nothing of the file parsed, what would be written reads as broken again, and the next
    // save would set that aside over the copy of the original: the original stays in place instead.
    pugi::xml_document written;
    if (progress.exists && !progress.parsedWhole && !written.load_buffer(text.data(), text.size())) {
        engine::Log::error("GameManager: nothing of '", GameManager::PROGRESS_FILE, "' could be read; left as it is");
        return false;
    }
    return files.writeFileAtomically(GameManager::PROGRESS_FILE, text);
}

bool saveProgress(const ProgressDocument& progress) { return saveProgress(progress, progress.document); }

// Compares text, not numbers: id 7 matches "7" but not "07". Without a "dinosauri" element the
// loop has nothing to visit and the result is the null node, which tests as false.
pugi::xml_node findEntry(const pugi::xml_document& document, int id) {
    const std::string idText = std::to_string(id);
    for (pugi::xml_node entry : document.child("dinosauri").children("dinosauro")) {
        if (idText == entry.attribute("id").value()) return entry;
    }
    return {};
}

}  // namespace

GameManager* GameManager::sharedInstance() {
    // The installation is part of the static's initialiser, so it happens once, before the first
    // caller receives the pointer.
    static GameManager* instance = [] {
        auto* manager = new GameManager();
        KORVO_GameManager::setShared(manager);
        return manager;
    }();
    return instance;
}

void GameManager::setKey(int value) {
    key = value;
    engine::Trace::recordEvent("key", {{"value", value}});
}

engine::Scene* GameManager::getScene(int sceneType, bool animateOnEnter) {
    if (sceneType < SceneMain || sceneType > SceneGameSelector) {
        engine::Log::error("GameManager: no page for scene type ", sceneType);
        return nullptr;
    }
    // Pictures stay cached only while a page shows them: without this every page and dinosaur seen
    // would keep its pictures in memory until the game ends. The page on screen keeps its own.
    engine::TextureCache::getInstance().removeUnusedTextures();
    engine::Scene* scene = engine::Scene::create();
    KORVO_PageLayer* page = nullptr;
    switch (sceneType) {
        case SceneMain: page = mainPageLayer::create(); break;
        case ScenePuzzle: page = puzzlePageLayer::create(); break;
        case ScenePaint: page = PaintPageLayer::create(); break;
        case SceneDig: page = DigPageLayer::create(); break;
        case SceneArch: page = ArchPageLayer::create(); break;
        case SceneBones: page = BonesPageLayer::create(); break;
        case SceneGameSelector: page = GameSelectorPageLayer::create(); break;
    }
    // A page that failed its set-up is gone already; the empty scene goes with this frame's pool.
    if (!page) {
        engine::Log::error("GameManager: the page of scene type ", sceneType, " failed its set-up");
        return nullptr;
    }
    scene->addChild(page);
    page->setEnablePageLayerAnimationOnEnter(animateOnEnter);
    return scene;
}

// A missing file gives an empty document and so false. A broken file is answered from the part
// that parsed, and each such call sends the parse event again.
bool GameManager::getDinoFounded(int id) const {
    ProgressDocument progress;
    loadProgress(progress);
    const pugi::xml_node entry = findEntry(progress.document, id);
    return entry && std::string_view(entry.attribute("found").value()) == "1";
}

// Unlike the overload that takes only a bool, which changes the in-memory flag of the current
// game, this one changes the file.
void GameManager::setDinoFounded(int id, bool found) {
    ProgressDocument progress;
    loadProgress(progress);
    if (!progress.exists) return;
    if (pugi::xml_node entry = findEntry(progress.document, id)) {
        pugi::xml_attribute attribute = entry.attribute("found");
        if (!attribute) attribute = entry.append_attribute("found");
        // Written as a number on purpose: a bool would be stored as "true", which getDinoFounded
        // does not count as found.
        attribute.set_value(found ? 1 : 0);
    }
    saveProgress(progress);
}

bool GameManager::writeFoundFile(const std::vector<FoundEntry>& entries) {
    ProgressDocument previous;
    loadProgress(previous);
    pugi::xml_document document;
    pugi::xml_node list = document.append_child("dinosauri");
    for (const FoundEntry& entry : entries) {
        pugi::xml_node line = list.append_child("dinosauro");
        line.append_attribute("id").set_value(entry.key);
        line.append_attribute("found").set_value(entry.found ? 1 : 0);
    }
    return saveProgress(previous, document);
}

std::vector<MapPositionObj> GameManager::readMapPositions() {
    std::vector<MapPositionObj> positions;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    const std::string text = files.getStringFromFile(MAP_FILE);
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    // Empty text is tested apart from the parse result so that the event can tell a missing file
    // from a malformed one.
    if (text.empty() || !result) {
        KORVO_Bridge::sharedBridge()->trackEvent(
            "Error", MAP_FILE, text.empty() ? "missing or empty" : std::string("parse: ") + result.description(), 0);
        return positions;
    }
    for (const pugi::xpath_node& node : document.select_nodes("archPositions/key")) {
        const pugi::xml_node key = node.node();
        MapPositionObj position;
        // as_int(0) turns an absent or non-numeric value into 0, so an incomplete key still yields
        // a position. The found field keeps its default, false.
        position.key = key.attribute("id").as_int(0);
        position.order = key.child("order").text().as_int(0);
        position.x = key.child("xValue").text().as_int(0);
        position.y = key.child("yValue").text().as_int(0);
        positions.push_back(position);
    }
    return positions;
}

void GameManager::updateFoundFile() {
    if (!KORVO_Bridge::sharedBridge()->existFile(PROGRESS_FILE)) return;
    const std::vector<MapPositionObj> positions = readMapPositions();

    ProgressDocument progress;
    loadProgress(progress);
    std::vector<int> present;
    for (const pugi::xpath_node& node : progress.document.select_nodes("dinosauri/dinosauro")) {
        present.push_back(node.node().attribute("id").as_int(0));
    }
    // With map keys 1, 2, 2, 3 and a progress file holding only 1, this ends up as 2, 3.
    std::vector<int> missing;
    for (const MapPositionObj& position : positions) {
        const bool known = std::find(present.begin(), present.end(), position.key) != present.end() ||
                           std::find(missing.begin(), missing.end(), position.key) != missing.end();
        if (!known) missing.push_back(position.key);  // a key listed twice in the map is added once
    }
    // Also the way out when the map could not be read: no positions means nothing is missing, and
    // the file is left untouched.
    if (missing.empty()) return;

    // Without a "dinosauri" element there is nowhere to add them: the map page rebuilds such a file.
    pugi::xml_node list = progress.document.child("dinosauri");
    for (int id : missing) {
        if (!list) break;
        pugi::xml_node entry = list.append_child("dinosauro");
        entry.append_attribute("id").set_value(id);
        entry.append_attribute("found").set_value(0);
    }
    saveProgress(progress);
}
