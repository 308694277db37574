#pragma once
// The grown-ups' gate as a script answers it: the sum its dumped page asks for.
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "host/DumpTree.h"

namespace e2e {

// The sum a label of the dumped page asks for ("3 + 4"); 0 when no label asks one.
inline int gateAnswer(const nlohmann::json& page) {
    int answer = 0;
    const std::regex question("([0-9]+) \\+ ([0-9]+)");
    eachNode(page, [&](const nlohmann::json& node) {
        std::smatch sum;
        const std::string text = node.is_object() ? node.value("text", "") : "";
        if (std::regex_search(text, sum, question)) answer = std::stoi(sum[1]) + std::stoi(sum[2]);
    });
    return answer;
}

}  // namespace e2e
