#pragma once
// A named event with default payload values; keys of an event timeline may override them.
#include <string>

namespace skeleton {

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

}  // namespace skeleton
