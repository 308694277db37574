#include "tools/assetgen/data/DataPack.h"

namespace assetgen {

bool writeData(const std::string& outDir, std::vector<std::string>& written, std::string& error) {
  (void)outDir;
  (void)written;
  error = "data files not generated yet";
  return false;
}

}  // namespace assetgen
