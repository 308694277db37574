#include "tools/assetgen/text/TextPack.h"

namespace assetgen {

bool writeTexts(const std::string& outDir, std::vector<std::string>& written, std::string& error) {
  (void)outDir;
  (void)written;
  error = "texts not generated yet";
  return false;
}

}  // namespace assetgen
