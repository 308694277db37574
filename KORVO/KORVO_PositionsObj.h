#pragma once
// KORVO_PositionsObj: one dinosaur's layout file (key + "-ipad-normal.xml"), read once when the
// object is made: where each puzzle piece belongs in the dinosaur's picture (pixel space, y down),
// how large the picture is drawn on the puzzle and paint pages for the window's shape, a vertical
// offset in percent of the screen height, a background number and free-form custom parameters.
//
// Errors: a missing, empty or unparsable file, or one without a "plist" root, leaves every field at
// its initial value (no pieces, scale 0) and is reported as one "Error" analytics event naming the
// file. Missing values read as 0 (a missing custom parameter text as ""), numbers that do not read
// as numbers as 0; nothing throws.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

class KORVO_PositionsObj {
public:
    static constexpr const char* FILE_SUFFIX = "-ipad-normal.xml";

    explicit KORVO_PositionsObj(int dinosaurKey);
    virtual ~KORVO_PositionsObj() = default;
    KORVO_PositionsObj(const KORVO_PositionsObj&) = delete;
    KORVO_PositionsObj& operator=(const KORVO_PositionsObj&) = delete;

    // "7-ipad-normal.xml" for dinosaur 7.
    static std::string fileNameFor(int dinosaurKey);
    // The scale key of a window's shape, its long side over its short side in double precision:
    // "scala_4_3" below 1.43, "scala_16_10" below 1.69, else "scala_16_9" (the widest screens too).
    static std::string shapeKey(const engine::Size& windowSize);

    virtual engine::Vec2 getFinalPosition() const { return FinalPosition; }
    virtual void setFinalPosition(const engine::Vec2& value) { FinalPosition = value; }
    virtual engine::Vec2 getInitialPosition() const { return InitialPosition; }
    virtual void setInitialPosition(const engine::Vec2& value) { InitialPosition = value; }
    virtual float getPuzzleScale() const { return PuzzleScale; }
    virtual void setPuzzleScale(float value) { PuzzleScale = value; }
    virtual float getPaintScale() const { return PaintScale; }
    virtual void setPaintScale(float value) { PaintScale = value; }
    virtual std::vector<engine::Vec2> getPositions() const { return Positions; }
    virtual void setPositions(const std::vector<engine::Vec2>& value) { Positions = value; }
    virtual int getPuzzleOffsetY() const { return PuzzleOffsetY; }
    virtual void setPuzzleOffsetY(int value) { PuzzleOffsetY = value; }
    virtual int getPaintOffsetY() const { return PaintOffsetY; }
    virtual void setPaintOffsetY(int value) { PaintOffsetY = value; }
    virtual int getPuzzleBackgroundID() const { return PuzzleBackgroundID; }
    virtual void setPuzzleBackgroundID(int value) { PuzzleBackgroundID = value; }

    // Element name -> its text; a name given twice keeps the later text. Read directly by the pages.
    std::map<std::string, std::string> customParameters;

private:
    void load(const std::string& fileName);

    engine::Vec2 FinalPosition;
    engine::Vec2 InitialPosition;
    float PuzzleScale = 0.f;
    float PaintScale = 0.f;
    std::vector<engine::Vec2> Positions;
    int PuzzleOffsetY = 0;
    int PaintOffsetY = 0;
    int PuzzleBackgroundID = 0;
};
