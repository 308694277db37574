#pragma once
// FontLibrary: finds the fonts labels draw with and keeps them open.
//
// A label names its font the way the game's data does: a font file ("LuckiestGuy.ttf"), a system
// family ("Andika", "sans-serif", or "dummy"/"" for the platform's system font). The name is first
// looked up in the alias table, which the asset pack fills (FontAliases.xml: each font file the
// game names mapped to an installed free face), then resolved: a name ending in .ttf/.otf/.ttc is
// a file found through the file search paths (or absolute); anything else is a fontconfig pattern,
// and fontconfig always answers with its closest installed match. The system font is the one the
// alias table gives for the current language (setLanguage), else fontconfig's "sans-serif".
//
// Every label font comes as a chain: the named font first, then the fallback families (by default
// Andika, DejaVu Sans, Noto Sans CJK SC, Comic Neue), so a text mixing Latin, Cyrillic, Greek and CJK
// finds a glyph for every character: each character takes the first font of the chain that has it.
//
// Ownership: the library owns every TTF_Font it opened, keyed by file, face index, pixel size and
// outline width, until clear() or the end of the process. Main thread only.
// Errors: a font file that cannot be found or opened gives nullptr and one log line naming it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Where a font face lives on disk.
struct FontFace {
    std::string path;
    long index = 0;  // face inside a collection (.ttc)
    bool operator==(const FontFace&) const = default;
};

class FontLibrary {
public:
    // The name that stands for "the platform's system font".
    static constexpr std::string_view SYSTEM_FONT = "dummy";

    static FontLibrary& getInstance();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // --- Names -----------------------------------------------------------------------------------
    // `target` is a font file or a fontconfig pattern, resolved like any label font name.
    void setAlias(const std::string& name, const std::string& target);
    void setAliases(const std::map<std::string, std::string>& aliases);
    // Reads an alias table, found through the search paths: the asset pack's XML
    //   <fontAliases>
    //     <font name="LuckiestGuy.ttf" family="Comic Neue" style="Bold" file="/usr/share/..." index="0"/>
    //     <system language="ja" family="Noto Sans CJK JP" file="/usr/share/...ttc" index="0"/>
    //   </fontAliases>
    // (`file` is used when it exists, else family and style go to fontconfig; language "*" is the
    // system font of every other language), or a .json object of name -> target. False plus one log
    // line when the file is missing or malformed; nothing of it is applied then.
    bool loadAliasFile(const std::string& path);
    void clearAliases();

    // The two-letter code of the game's language, which picks the system font ("en" by default).
    void setLanguage(const std::string& code);
    const std::string& getLanguage() const { return language_; }

    // The families tried, in order, for characters the named font lacks.
    void setFallbackFamilies(std::vector<std::string> families);
    const std::vector<std::string>& getFallbackFamilies() const { return fallbackFamilies_; }

    // The face a name stands for; an empty path (and one log line) when it cannot be found.
    FontFace resolve(const std::string& fontName);
    // Fontconfig's best installed match for a pattern ("Andika", "DejaVu Sans:bold"); empty path when
    // fontconfig has no font at all.
    static FontFace matchSystemFont(const std::string& pattern);

    // --- Open fonts ------------------------------------------------------------------------------------
    // The chain for a name at a pixel size: element 0 is the named font; nullptr when that one
    // cannot be opened. The pointer stays valid until clear().
    const std::vector<TTF_Font*>* getChain(const std::string& fontName, int pixelSize, int outline = 0);
    // One face at a size and outline width; nullptr plus a log line when it cannot be opened.
    TTF_Font* open(const FontFace& face, int pixelSize, int outline = 0);

    // Closes every open font (labels rebuild their chains on their next layout).
    void clear();
    // Bumped by clear() and by alias or fallback changes, so that labels know to look again.
    unsigned getGeneration() const { return generation_; }

private:
    FontLibrary();
    struct OpenKey {
        std::string path;
        long index;
        int size;
        int outline;
        bool operator<(const OpenKey& o) const;
    };
    struct ChainKey {
        std::string name;
        int size;
        int outline;
        bool operator<(const ChainKey& o) const;
    };

    bool loadXmlAliases(const std::string& path, const std::string& text);
    bool loadJsonAliases(const std::string& path, const std::string& text);
    void forgetResolved();

    std::map<std::string, std::string> aliases_;
    std::map<std::string, FontFace> aliasFaces_;   // from an alias table entry with an existing file
    std::map<std::string, FontFace> systemFaces_;  // by language code, "*" for the rest
    std::string language_ = "en";
    std::vector<std::string> fallbackFamilies_;
    std::map<std::string, FontFace> resolved_;
    std::vector<FontFace> fallbackFaces_;
    bool fallbackFacesKnown_ = false;
    std::map<OpenKey, TTF_Font*> open_;
    std::map<ChainKey, std::unique_ptr<std::vector<TTF_Font*>>> chains_;
    unsigned generation_ = 0;
};

}  // namespace engine
