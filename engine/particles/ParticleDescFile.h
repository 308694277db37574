#pragma once
// ParticleDescFile: reads a particle description file, a property list (plist XML: a <dict> of
// <key> followed by <real>, <integer>, <string>, <true/> or <false/>), into a ParticleDesc.
// Every key, its unit and its default are listed in docs/particle-format.md; a missing key keeps
// the default of ParticleDesc, an unknown key is ignored (files written by other tools carry extras).
//
// Errors: a missing, empty or malformed file, a value of the wrong kind or out of range gives
// nullopt and exactly one log line naming the file and the fault (the key, for a bad value).
#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/ParticleDesc.h"

namespace engine {

class ParticleDescFile {
public:
    // `path` is found through the file search paths.
    static std::optional<ParticleDesc> load(const std::string& path);
    // `nameForLog` names the source in the log line.
    static std::optional<ParticleDesc> parse(std::string_view xml, const std::string& nameForLog);

    ParticleDescFile() = delete;
};

}  // namespace engine
