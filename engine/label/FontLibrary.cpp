#include "engine/label/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr int MIN_PIXEL_SIZE = 1;
constexpr int MAX_PIXEL_SIZE = 1024;

bool isFontFileName(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

bool FontLibrary::OpenKey::operator<(const OpenKey& o) const {
    return std::tie(path, index, size, outline) < std::tie(o.path, o.index, o.size, o.outline);
}

bool FontLibrary::ChainKey::operator<(const ChainKey& o) const {
    return std::tie(name, size, outline) < std::tie(o.name, o.size, o.outline);
}

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary instance;
    return instance;
}

FontLibrary::FontLibrary()
    // Andika first: its letter shapes are the ones children learn to write, and it covers Latin,
    // Cyrillic and Greek; DejaVu catches symbols; Noto CJK covers Chinese, Japanese and Korean.
    : fallbackFamilies_{"Andika", "DejaVu Sans", "Noto Sans CJK SC", "Comic Neue"} {
    if (!TTF_WasInit() && TTF_Init() != 0) Log::error("FontLibrary: TTF_Init failed: ", TTF_GetError());
}

FontLibrary::~FontLibrary() {
    if (TTF_WasInit()) clear();
}

void FontLibrary::setAlias(const std::string& name, const std::string& target) {
    aliases_[name] = target;
    resolved_.clear();
    chains_.clear();
    ++generation_;
}

void FontLibrary::setAliases(const std::map<std::string, std::string>& aliases) {
    for (const auto& [name, target] : aliases) aliases_[name] = target;
    resolved_.clear();
    chains_.clear();
    ++generation_;
}

bool FontLibrary::loadAliasFile(const std::string& path) {
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    if (text.empty()) {
        Log::error("font aliases '", path, "': missing or empty file");
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::error("font aliases '", path, "': not a JSON object of name to font");
        return false;
    }
    std::map<std::string, std::string> parsed;
    for (const auto& [name, target] : doc.items()) {
        if (!target.is_string() || target.get<std::string>().empty()) {
            Log::error("font aliases '", path, "': the font for '", name, "' is not a non-empty string");
            return false;
        }
        parsed[name] = target.get<std::string>();
    }
    setAliases(parsed);
    return true;
}

void FontLibrary::setFallbackFamilies(std::vector<std::string> families) {
    fallbackFamilies_ = std::move(families);
    fallbackFaces_.clear();
    fallbackFacesKnown_ = false;
    chains_.clear();
    ++generation_;
}

FontFace FontLibrary::matchSystemFont(const std::string& pattern) {
    if (!FcInit()) return {};
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return {};
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FontFace face;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            face.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return face;
}

FontFace FontLibrary::resolve(const std::string& fontName) {
    if (auto it = resolved_.find(fontName); it != resolved_.end()) return it->second;

    const auto alias = aliases_.find(fontName);
    const std::string target = alias != aliases_.end() ? alias->second : fontName;
    FontFace face;
    if (target.empty() || target == SYSTEM_FONT) {
        face = matchSystemFont("sans-serif");
    } else if (isFontFileName(target)) {
        face.path = FileUtils::getInstance().fullPathForFilename(target);
        if (face.path.empty()) {
            Log::error("font '", fontName, "': file '", target, "' not found in the search paths");
            return {};
        }
    } else {
        face = matchSystemFont(target);
    }
    if (face.path.empty()) {
        Log::error("font '", fontName, "': no installed font matches '", target, "'");
        return {};
    }
    resolved_[fontName] = face;
    return face;
}

TTF_Font* FontLibrary::open(const FontFace& face, int pixelSize, int outline) {
    if (face.path.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    outline = std::max(outline, 0);
    const OpenKey key{face.path, face.index, pixelSize, outline};
    if (auto it = open_.find(key); it != open_.end()) return it->second;

    TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
    if (!font) {
        Log::error("font '", face.path, "': cannot open face ", face.index, ": ", TTF_GetError());
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    open_[key] = font;
    return font;
}

const std::vector<TTF_Font*>* FontLibrary::getChain(const std::string& fontName, int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    const ChainKey key{fontName, pixelSize, outline};
    if (auto it = chains_.find(key); it != chains_.end()) return it->second.get();

    const FontFace primaryFace = resolve(fontName);
    TTF_Font* primary = open(primaryFace, pixelSize, outline);
    if (!primary) return nullptr;

    if (!fallbackFacesKnown_) {
        for (const std::string& family : fallbackFamilies_) {
            FontFace f = matchSystemFont(family);
            if (!f.path.empty() && std::find(fallbackFaces_.begin(), fallbackFaces_.end(), f) == fallbackFaces_.end())
                fallbackFaces_.push_back(std::move(f));
        }
        fallbackFacesKnown_ = true;
    }
    auto chain = std::make_unique<std::vector<TTF_Font*>>();
    chain->push_back(primary);
    for (const FontFace& f : fallbackFaces_) {
        if (f == primaryFace) continue;
        if (TTF_Font* font = open(f, pixelSize, outline)) chain->push_back(font);
    }
    const auto* result = chain.get();
    chains_[key] = std::move(chain);
    return result;
}

void FontLibrary::clear() {
    chains_.clear();
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    resolved_.clear();
    fallbackFaces_.clear();
    fallbackFacesKnown_ = false;
    ++generation_;
}

}  // namespace engine
