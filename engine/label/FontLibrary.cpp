/*
 * Turns the font names of labels into open SDL_ttf handles in stages: alias tables, then a font
 * file or a fontconfig match, then an opened face, then a chain with the fallback faces behind it.
 * Resolved faces, open fonts and chains are cached, so a change of aliases, language or fallbacks
 * must drop the caches that depend on it and raise the generation number. Chains only borrow their
 * handles from open_, which closes them in clear().
 */
#include "engine/label/FontLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

constexpr int MIN_PIXEL_SIZE = 1;
constexpr int MAX_PIXEL_SIZE = 1024;

// Compares the last four characters in lower case, so "Title.TTF" counts as a file. The unsigned
// char parameter keeps tolower defined for bytes above 127.
bool isFontFileName(std::string_view name) {
    if (name.size() < 4) return false;
    std::string ext(name.substr(name.size() - 4));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

// Size and outline take part because both are state of the TTF_Font itself, so one handle cannot
// serve two sizes or two outline widths.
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
    // Fonts must not be closed once SDL_ttf has been shut down, which can happen before this
    // static object is destroyed.
    if (TTF_WasInit()) clear();
}

// Dropping chains_ frees the vectors getChain() handed out, so holders must watch getGeneration()
// and fetch again. The fonts stay open, since their keys name a file and not an alias.
void FontLibrary::forgetResolved() {
    resolved_.clear();
    chains_.clear();
    ++generation_;
}

void FontLibrary::setAlias(const std::string& name, const std::string& target) {
    aliases_[name] = target;
    // resolve() looks at alias faces before text aliases, so an old face left here would hide the
    // new target.
    aliasFaces_.erase(name);
    forgetResolved();
}

// Merges into the table: names absent from `aliases` keep their targets. The caches are dropped
// once, after the last entry.
void FontLibrary::setAliases(const std::map<std::string, std::string>& aliases) {
    for (const auto& [name, target] : aliases) {
        aliases_[name] = target;
        aliasFaces_.erase(name);
    }
    forgetResolved();
}

void FontLibrary::clearAliases() {
    aliases_.clear();
    aliasFaces_.clear();
    systemFaces_.clear();
    forgetResolved();
}

void FontLibrary::setLanguage(const std::string& code) {
    // Setting the same code again keeps the caches and the generation, so labels are not told to
    // look again for nothing.
    if (code == language_) return;
    language_ = code;
    forgetResolved();
}

bool FontLibrary::loadAliasFile(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    const std::string text = files.isFileExist(path) ? files.getStringFromFile(path) : std::string();
    if (text.empty()) {
        Log::error("font aliases '", path, "': missing or empty file");
        return false;
    }
    // The suffix test is case-sensitive: any other name, even "fonts.JSON", is read as XML.
    const bool json = path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
    return json ? loadJsonAliases(path, text) : loadXmlAliases(path, text);
}

bool FontLibrary::loadJsonAliases(const std::string& path, const std::string& text) {
    // With exceptions turned off, a syntax error comes back as a discarded value, tested below.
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

bool FontLibrary::loadXmlAliases(const std::string& path, const std::string& text) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        Log::error("font aliases '", path, "': malformed XML (", parsed.description(), " at byte ", parsed.offset, ")");
        return false;
    }
    const pugi::xml_node root = doc.child("fontAliases");
    if (!root) {
        Log::error("font aliases '", path, "': no <fontAliases> root");
        return false;
    }
    // Each entry becomes a face (its file exists) or a fontconfig pattern (family and style).
    struct Entry {
        std::string key;
        bool system;
        FontFace face;
        std::string pattern;
    };
    // Entries are gathered first and applied in a second loop, so a bad one late in the file
    // leaves the tables untouched.
    std::vector<Entry> entries;
    for (pugi::xml_node node : root.children()) {
        const std::string kind = node.name();
        if (kind != "font" && kind != "system") continue;
        Entry entry{node.attribute(kind == "font" ? "name" : "language").as_string(), kind == "system", {}, {}};
        if (entry.key.empty()) {
            Log::error("font aliases '", path, "': a <", kind, "> without its ", kind == "font" ? "name" : "language");
            return false;
        }
        const std::string file = node.attribute("file").as_string();
        const std::string family = node.attribute("family").as_string();
        const std::string style = node.attribute("style").as_string();
        std::error_code ignored;
        // The error_code overload makes a failed check count as false instead of throwing, and the
        // entry then falls back to its family.
        if (!file.empty() && std::filesystem::is_regular_file(file, ignored)) {
            entry.face = {file, node.attribute("index").as_int(0)};
        } else if (!family.empty()) {
            // Family "Comic Neue" with style "Bold" gives "Comic Neue:style=Bold".
            entry.pattern = style.empty() ? family : family + ":style=" + style;
        } else {
            Log::error("font aliases '", path, "': '", entry.key, "' has neither an installed file nor a family");
            return false;
        }
        entries.push_back(std::move(entry));
    }
    for (Entry& entry : entries) {
        // System entries are matched to a face right away, while a font entry without a file keeps
        // its pattern for resolve() to match on first use. Either way a font name is erased from
        // the other table, so it sits in only one.
        if (!entry.face.path.empty() || entry.system) {
            FontFace face = entry.face.path.empty() ? matchSystemFont(entry.pattern) : entry.face;
            if (entry.system) {
                systemFaces_[entry.key] = face;
            } else {
                aliasFaces_[entry.key] = face;
                aliases_.erase(entry.key);
            }
        } else {
            aliases_[entry.key] = entry.pattern;
            aliasFaces_.erase(entry.key);
        }
    }
    forgetResolved();
    return true;
}

void FontLibrary::setFallbackFamilies(std::vector<std::string> families) {
    fallbackFamilies_ = std::move(families);
    fallbackFaces_.clear();
    fallbackFacesKnown_ = false;
    // resolved_ is kept, because the face of a named font does not depend on the fallback list.
    chains_.clear();
    ++generation_;
}

FontFace FontLibrary::matchSystemFont(const std::string& pattern) {
    if (!FcInit()) return {};
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return {};
    // Fontconfig needs both substitutions before a match: the first applies the configured rules,
    // such as what sans-serif stands for, and the second fills in properties the pattern left out.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FontFace face;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to `match`, so it is copied before the pattern is destroyed.
            face.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(query);
    return face;
}

// Tries the cache, the alias faces, then the text aliases, whose target is followed one step only:
// a target that is itself an alias name is not looked up again. Failures are not cached, so a
// missing font is searched for and logged at each call.
FontFace FontLibrary::resolve(const std::string& fontName) {
    if (auto it = resolved_.find(fontName); it != resolved_.end()) return it->second;

    if (auto it = aliasFaces_.find(fontName); it != aliasFaces_.end()) return resolved_[fontName] = it->second;
    const auto alias = aliases_.find(fontName);
    const std::string target = alias != aliases_.end() ? alias->second : fontName;
    FontFace face;
    if (target.empty() || target == SYSTEM_FONT) {
        auto system = systemFaces_.find(language_);
        // A language without its own entry takes the "*" face, and failing that, fontconfig's
        // sans-serif.
        if (system == systemFaces_.end()) system = systemFaces_.find("*");
        face = system != systemFaces_.end() ? system->second : matchSystemFont("sans-serif");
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
    // Clamped before the key is built, so sizes 0 and 1 share one handle and 5000 opens as 1024.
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
    // Keyed by the requested name, so two names for one face get separate chains that share the
    // same TTF_Font.
    const ChainKey key{fontName, pixelSize, outline};
    if (auto it = chains_.find(key); it != chains_.end()) return it->second.get();

    const FontFace primaryFace = resolve(fontName);
    TTF_Font* primary = open(primaryFace, pixelSize, outline);
    if (!primary) return nullptr;

    // Matched once, when the first chain is built. Fontconfig may answer two families with the
    // same closest face, so duplicates are dropped.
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
        // A fallback that cannot be opened is left out; only a failing primary font makes the call
        // return null.
        if (TTF_Font* font = open(f, pixelSize, outline)) chain->push_back(font);
    }
    const auto* result = chain.get();
    chains_[key] = std::move(chain);
    return result;
}

void FontLibrary::clear() {
    // Chains go first, since they point to the fonts closed next. Aliases, system faces and family
    // names survive, so later calls can rebuild everything.
    chains_.clear();
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
    resolved_.clear();
    fallbackFaces_.clear();
    fallbackFacesKnown_ = false;
    ++generation_;
}

}  // namespace engine
