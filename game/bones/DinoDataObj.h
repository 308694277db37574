#pragma once
// DinoDataObj: one dinosaur's size from the asset "DinoData.xml", in metres:
//
//   <dinoData><key id="1"><width>12</width><height>4</height></key> ...</dinoData>
//
// `Width` is the animal's length. readForKey() gives the last entry of that key, or null when the
// file is missing, empty or malformed or has none. A number that is absent, not a number, infinite or
// below zero reads as 0.
#include <memory>

class DinoDataObj {
public:
    static constexpr const char* FILE_NAME = "DinoData.xml";

    DinoDataObj(int key, float width, float height) : Key(key), Width(width), Height(height) {}
    virtual ~DinoDataObj() = default;

    static std::unique_ptr<DinoDataObj> readForKey(int key);

    virtual int getKey() const { return Key; }
    virtual void setKey(int value) { Key = value; }
    virtual float getWidth() const { return Width; }
    virtual void setWidth(float value) { Width = value; }
    virtual float getHeight() const { return Height; }
    virtual void setHeight(float value) { Height = value; }

private:
    int Key = 0;
    float Width = 0.f;
    float Height = 0.f;
};
