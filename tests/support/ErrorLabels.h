#pragma once
// The labels of the "Error" analytics events a trace holds, in order: for one file (the event's
// action) when `file` is given, else for every file.
#include <string>
#include <vector>

#include "engine/base/Trace.h"

inline std::vector<std::string> errorLabels(const engine::Trace& trace, const std::string& file = "") {
    std::vector<std::string> labels;
    for (const auto& event : trace.events("analytics"))
        if (event.value("category", "") == "Error" && (file.empty() || event.value("action", "") == file))
            labels.push_back(event.value("label", ""));
    return labels;
}
