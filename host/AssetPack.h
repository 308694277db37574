#pragma once
// AssetPack: which folder a run reads its pictures, sounds and data from, and whether it holds a
// pack at all. A pack with some files missing still runs (each missing file is logged when it is
// read); a folder that does not exist, or holds neither "ArchMap.xml" nor "bg_white.png", is a
// mistake on the command line, caught before anything starts.
#include <string>

#include "host/HostOptions.h"

namespace host {

class AssetPack {
public:
    // --assets as given, else the assets folder beside the program's build folder.
    static std::string folderFor(const HostOptions& options);
    // False with a one-line message naming the folder when it is no asset pack.
    static bool check(const std::string& folder, std::string& error);
};

}  // namespace host
