#include "tools/assetgen/art/SceneArt.h"

namespace assetgen {

bool SceneArt::write(PictureSink& sink, std::string& error) {
  (void)sink;
  (void)error;
  return true;
}

}  // namespace assetgen
