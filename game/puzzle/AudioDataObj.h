#pragma once
// AudioDataObj: the sounds one dinosaur makes while it is fed, read from "AudioData.xml":
//   <AudioData><key id="7"><breath2>7_breath2.mp3</breath2> ... <bad2>7_bad2.mp3</bad2></key></AudioData>
// A missing child gives an empty name. A missing, empty or malformed file, or no "key" element for
// the dinosaur, gives six empty names and one "Error" event.
#include <string>

class ConiglioObject;

class AudioDataObj {
public:
    static constexpr const char* FILE_NAME = "AudioData.xml";

    static AudioDataObj read(int key);
    // The same from the file's text.
    static AudioDataObj parse(const std::string& text, int key);

    // Gives the creature the six names.
    void applyTo(ConiglioObject& creature) const;

    std::string breath2, breath3, good1, good2, bad1, bad2;
};
