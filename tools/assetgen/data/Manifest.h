// The list of every file the game opens (tools/assetgen/manifest), read into patterns and
// expanded into the concrete names a generated pack must hold. A pattern may hold {key}
// (1 to 18), {lang} (the ten languages), {aspect} (the four screen shapes), {A-B} (each
// number from A to B) and {1+} (numbered from 1 up, as many as the pack has, at least one).
// Kinds say where a file lives: in the pack, a font name resolved through the alias
// table, or a file the game writes itself.
// Errors: load() returns false with one line in `error` for a missing or empty file or a
// malformed line (its number and the fault).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

class Manifest {
public:
    enum class Kind { Pack, Font, Writable };
    struct Entry {
        std::string pattern;
        Kind kind = Kind::Pack;
        std::string feature;
        int line = 0;
    };

    bool load(const std::filesystem::path& path, std::string& error);
    bool parse(const std::string& text, const std::string& nameForErrors, std::string& error);
    static std::filesystem::path inRepository();

    const std::vector<Entry>& entries() const { return entries_; }

    // The names `pattern` stands for; {1+} is resolved by looking into packDir (n = 1, 2, ...
    // while the file exists). A {1+} with no file at all yields its n = 1 name, so that it
    // shows up as missing.
    static std::vector<std::string> expand(const std::string& pattern, const std::filesystem::path& packDir);
    // Every pack file the manifest names that packDir lacks.
    std::vector<std::string> missingFrom(const std::filesystem::path& packDir) const;
    // True when `name` is one of the names some pack entry stands for (the {1+} placeholder
    // matches any positive number). Pages' tests use it to check what they open is listed.
    bool lists(const std::string& name) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace assetgen
