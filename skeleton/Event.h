#pragma once
// One key of an event timeline: when it fires and with which payload.
#include <string>

#include "skeleton/EventData.h"

namespace skeleton {

struct Event {
    float time = 0.f;
    const EventData* data = nullptr;  // owned by the SkeletonData
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

}  // namespace skeleton
