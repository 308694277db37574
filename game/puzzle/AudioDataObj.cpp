/*
 * Looks up the six sound names of one dinosaur and hands them to its creature. read() loads the
 * text and passes it to parse(), which finds the entry by key; applyTo() then passes the names on
 * through the creature's setters. Each failure is reported and returns the still empty object, so
 * a caller can apply the result without checking it.
 */
#include "game/puzzle/AudioDataObj.h"

#include <pugixml.hpp>

#include "KORVO/KORVO_Bridge.h"
#include "engine/platform/FileUtils.h"
#include "game/puzzle/creature/ConiglioObject.h"

namespace {

void reportError(const std::string& what) {
    KORVO_Bridge::sharedBridge()->trackEvent("Error", AudioDataObj::FILE_NAME, what, 0);
}

}  // namespace

AudioDataObj AudioDataObj::read(int key) {
    return parse(engine::FileUtils::getInstance().getStringFromFile(FILE_NAME), key);
}

AudioDataObj AudioDataObj::parse(const std::string& text, int key) {
    AudioDataObj sounds;
    if (text.empty()) {
        reportError("missing or empty");
        return sounds;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result) {
        reportError(std::string("parse: ") + result.description());
        return sounds;
    }
    const std::string id = std::to_string(key);
    // XPath compares the id as text, so an id written "07" does not match key 7; if an id occurs
    // twice, the first entry counts.
    const pugi::xml_node entry = document.select_node(("AudioData/key[@id='" + id + "']").c_str()).node();
    if (!entry) {
        reportError("no key " + id);
        return sounds;
    }
    auto name = [&entry](const char* child) { return std::string(entry.child(child).text().as_string("")); };
    sounds.breath2 = name("breath2");
    sounds.breath3 = name("breath3");
    sounds.good1 = name("good1");
    sounds.good2 = name("good2");
    sounds.bad1 = name("bad1");
    sounds.bad2 = name("bad2");
    return sounds;
}

void AudioDataObj::applyTo(ConiglioObject& creature) const {
    creature.setAudioFile_breath2(breath2);
    creature.setAudioFile_breath3(breath3);
    creature.setAudioFile_good1(good1);
    creature.setAudioFile_good2(good2);
    creature.setAudioFile_bad1(bad1);
    creature.setAudioFile_bad2(bad2);
}
