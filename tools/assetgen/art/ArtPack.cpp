#include "tools/assetgen/art/ArtPack.h"

namespace assetgen {

bool writeArt(const std::filesystem::path& outDir, std::vector<std::string>& written, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    error = outDir.string() + ": cannot create the art folder: " + ec.message();
    return false;
  }
  (void)written;
  return true;
}

}  // namespace assetgen
