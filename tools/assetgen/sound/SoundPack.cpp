#include "tools/assetgen/sound/SoundPack.h"

namespace assetgen {

bool writeSounds(const std::filesystem::path& outDir, std::vector<std::string>& written,
                 std::string& error) {
  (void)outDir;
  (void)written;
  error = "sounds not generated yet";
  return false;
}

}  // namespace assetgen
