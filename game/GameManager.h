#pragma once
// GameManager: the state of the current game, carried from page to page (which dinosaur, whether
// it was found before this dig, where the pawn goes next), and the operations on the progress
// file "found_dinosauro.xml" in the writable directory:
//
//   <?xml version="1.0"?>
//   <dinosauri>
//   	<dinosauro id="1" found="0" />
//   </dinosauri>
//
// The file is written atomically (a crash leaves the old or the new file). A file that cannot be
// parsed is read for what did parse, and is copied aside to "found_dinosauro.xml.bad" before it is
// overwritten, so no find is lost without a copy; when the copy cannot be made, it is not
// overwritten. A missing file is never created here: the
// expedition map page creates it.
#include <string>
#include <vector>

#include "KORVO/KORVO_GameManager.h"

struct MapPositionObj {
    int key = 0;
    int order = 0;
    int x = 0;
    int y = 0;  // from the top edge of the map picture
    bool found = false;
};

// One line of the progress file.
struct FoundEntry {
    int key = 0;
    bool found = false;
};

class GameManager : public KORVO_GameManager {
public:
    static constexpr const char* PROGRESS_FILE = "found_dinosauro.xml";
    static constexpr const char* MAP_FILE = "ArchMap.xml";

    enum SceneTypes {
        SceneMain = 0,
        ScenePuzzle = 1,
        ScenePaint = 2,
        SceneDig = 3,
        SceneArch = 4,
        SceneBones = 5,
        SceneGameSelector = 6,
    };

    // Made on first use, installed as the framework's manager, never destroyed.
    static GameManager* sharedInstance();

    // The scene factory: a new scene holding a fresh page of `sceneType`, or null.
    engine::Scene* getScene(int sceneType, bool animateOnEnter) override;
    int getMainScene() const override { return SceneGameSelector; }

    virtual int getKey() const { return key; }
    // The current dinosaur; recorded in the trace ("key").
    virtual void setKey(int value);
    virtual bool getDinoFounded() const { return dinoFounded; }
    virtual void setDinoFounded(bool value) { dinoFounded = value; }
    virtual int getNextPosPedina() const { return nextPosPedina; }
    virtual void setNextPosPedina(int value) { nextPosPedina = value; }

    // Whether the first entry whose id text is exactly `id` has found="1".
    bool getDinoFounded(int id) const;
    // Sets the found flag of that entry and saves the file (also when there is no such entry).
    void setDinoFounded(int id, bool found);
    // Appends an entry, not found, for every map position the progress file lacks.
    void updateFoundFile();

    // Replaces the progress file with these entries, in this order (the map page creates and
    // rebuilds it through here). A file there that does not parse is kept aside first. False when
    // the file could not be written.
    static bool writeFoundFile(const std::vector<FoundEntry>& entries);

    // The map positions of "ArchMap.xml" in document order; none (and an "Error" event) when the
    // file is missing or malformed.
    static std::vector<MapPositionObj> readMapPositions();

private:
    GameManager() = default;

    int key = 0;
    bool dinoFounded = false;
    int nextPosPedina = 0;
};
