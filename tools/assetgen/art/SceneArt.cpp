#include "tools/assetgen/art/SceneArt.h"

#include "tools/assetgen/art/LandscapeArt.h"
#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/art/CharacterSkeletons.h"
#include "tools/assetgen/art/PropArt.h"
#include "tools/assetgen/art/SceneLayout.h"
#include "tools/assetgen/art/SvgRenderer.h"
#include "tools/assetgen/art/UiArt.h"

#include <algorithm>

namespace assetgen {

namespace {

// A copy of an already written dinosaur picture fitted into w x h, for scenery that shows one.
bool reuse(PictureSink& sink, const std::string& from, const std::string& name, int w, int h, std::string& error) {
  const Canvas source = Canvas::readPng(sink.outDir() / from);
  if (!source.valid()) {
    error = from + ": needed for " + name + " but not readable";
    return false;
  }
  const double s = std::min(static_cast<double>(w) / source.width(), static_cast<double>(h) / source.height());
  Canvas out(std::max(1, static_cast<int>(source.width() * s)), std::max(1, static_cast<int>(source.height() * s)));
  out.draw(source, 0, 0, s);
  if (sink.put(name, out)) return true;
  error = sink.error();
  return false;
}

}  // namespace

bool SceneArt::write(PictureSink& sink, std::string& error) {
  SceneLayout layout;
  if (!layout.load(artSourceDir() / "data" / "layout.json", error)) return false;
  SvgPictures all = UiArt::pictures();
  const SvgPictures land = LandscapeArt::pictures(layout);
  all.insert(all.end(), land.begin(), land.end());
  if (!PropArt::pictures(all, error)) return false;
  for (const SvgPicture& p : all) {
    const Canvas c = SvgRenderer::render(p.svg, p.width, p.height, p.name, error);
    if (!c.valid()) return false;
    if (!sink.put(p.name, c)) {
      error = sink.error();
      return false;
    }
  }
  if (sink.dry()) return true;
  return reuse(sink, "13.png", "anim_ptero.png", 360, 260, error) &&
         reuse(sink, "11.png", "iguanodonte.png", 600, 450, error) && CharacterSkeletons::write(sink, error);
}

}  // namespace assetgen
