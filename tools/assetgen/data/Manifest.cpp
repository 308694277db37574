/*
 * Reads tab-separated lines of name patterns into entries, then uses them to find which names a
 * folder lacks and whether a given name is covered. Parsing comes first and refuses malformed
 * placeholders, so the later steps can take a pattern without a placeholder as literal text.
 * Expanding and matching both recurse on the leftmost placeholder: one substitutes each value and
 * expands again, the other consumes a value from the name and matches the remaining tail.
 */
#include "tools/assetgen/data/Manifest.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "tools/assetgen/art/ArtPack.h"
#include "tools/assetgen/text/TextPack.h"

namespace assetgen {
namespace {

const std::vector<std::string>& aspects() {
    static const std::vector<std::string> list = {"_4_3", "_16_10", "_16_9", "_18_9"};
    return list;
}

// The first placeholder of `pattern`: its position, length and the values it stands for.
// An open count ({1+}) gives no values and sets `open`.
bool firstPlaceholder(const std::string& pattern, std::size_t& at, std::size_t& length,
                      std::vector<std::string>& values, bool& open) {
    at = pattern.find('{');
    // False covers both a plain name and a malformed placeholder; validPlaceholders() tells them
    // apart by looking for '{' first.
    if (at == std::string::npos) return false;
    const std::size_t end = pattern.find('}', at);
    if (end == std::string::npos) return false;
    length = end - at + 1;
    // For "bg{key}.png", at is 2, end is 6, length is 5 and inside is "key".
    const std::string inside = pattern.substr(at + 1, end - at - 1);
    values.clear();
    open = false;
    if (inside == "key") {
        for (int k = 1; k <= 18; ++k) values.push_back(std::to_string(k));
    } else if (inside == "lang") {
        values = textLanguages();
    } else if (inside == "aspect") {
        values = aspects();
    } else if (inside == "1+") {
        open = true;
    } else {
        const std::size_t dash = inside.find('-');
        int from = 0, to = -1;
        if (dash == std::string::npos) return false;
        const char* begin = inside.data();
        const auto first = std::from_chars(begin, begin + dash, from);
        const auto second = std::from_chars(begin + dash + 1, begin + inside.size(), to);
        // Both numbers must fill their side of the dash, so "{1x-3}" is refused. Leading zeros are
        // lost: "{01-03}" gives 1, 2, 3.
        if (first.ec != std::errc() || first.ptr != begin + dash || second.ec != std::errc() ||
            second.ptr != begin + inside.size())
            return false;
        for (int n = from; n <= to; ++n) values.push_back(std::to_string(n));
    }
    return true;
}

bool validPlaceholders(const std::string& pattern) {
    std::string rest = pattern;
    for (;;) {
        std::size_t at = 0, length = 0;
        std::vector<std::string> values;
        bool open = false;
        if (rest.find('{') == std::string::npos) return rest.find('}') == std::string::npos;
        if (!firstPlaceholder(rest, at, length, values, open)) return false;
        // A reversed range such as {5-3} parses but has no values. It is refused because it would
        // expand to no names, and expand()'s open loop would count an empty list as all present.
        if (!open && values.empty()) return false;
        rest = rest.substr(at + length);
    }
}

bool matches(const std::string& pattern, const std::string& name) {
    std::size_t at = 0, length = 0;
    std::vector<std::string> values;
    bool open = false;
    if (!firstPlaceholder(pattern, at, length, values, open)) return pattern == name;
    // A name shorter than the literal head fails here, so the offsets from `at` below stay within
    // the name.
    if (name.compare(0, at, pattern, 0, at) != 0) return false;
    const std::string tail = pattern.substr(at + length);
    if (open) {
        std::size_t digits = at;
        while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
        // Tries each length of the digit run, since the tail may itself begin with digits:
        // "a{1+}0.png" matches "a120.png" by taking 12. A leading zero is refused, as expand()
        // never produces one.
        for (std::size_t end = at + 1; end <= digits; ++end)
            if (name[at] != '0' && matches(tail, name.substr(end))) return true;
        return false;
    }
    // A prefix hit is not enough: for "12.xml" against "{key}.xml", 1 leaves "2.xml" and fails,
    // then 12 succeeds.
    for (const std::string& v : values)
        if (name.compare(at, v.size(), v) == 0 && matches(tail, name.substr(at + v.size()))) return true;
    return false;
}

}  // namespace

std::filesystem::path Manifest::inRepository() {
    return artSourceDir() / "manifest";
}

bool Manifest::load(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot open the file";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path.string(), error);
}

bool Manifest::parse(const std::string& text, const std::string& nameForErrors, std::string& error) {
    // Entries are replaced, not added to. After a failure the lines read before the bad one
    // remain, so use the entries only when this returned true.
    entries_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab1 = line.find('\t');
        // The guard matters because npos + 1 wraps to 0 and would search from the line's start.
        // Any third tab stays in the feature text.
        const std::size_t tab2 = tab1 == std::string::npos ? std::string::npos : line.find('\t', tab1 + 1);
        if (tab2 == std::string::npos) {
            error =
                nameForErrors + ":" + std::to_string(number) + ": expected name, kind and feature separated by tabs";
            return false;
        }
        Entry entry{line.substr(0, tab1), Kind::Pack, line.substr(tab2 + 1), number};
        const std::string kind = line.substr(tab1 + 1, tab2 - tab1 - 1);
        if (kind == "pack") {
            entry.kind = Kind::Pack;
        } else if (kind == "font") {
            entry.kind = Kind::Font;
        } else if (kind == "writable") {
            entry.kind = Kind::Writable;
        } else {
            error = nameForErrors + ":" + std::to_string(number) + ": unknown kind '" + kind + "'";
            return false;
        }
        if (entry.pattern.empty() || entry.feature.empty() || !validPlaceholders(entry.pattern)) {
            error = nameForErrors + ":" + std::to_string(number) + ": bad name pattern or empty feature";
            return false;
        }
        entries_.push_back(std::move(entry));
    }
    // An empty list would make missingFrom() report nothing missing, so it counts as an error.
    if (entries_.empty()) {
        error = nameForErrors + ": no entries";
        return false;
    }
    return true;
}

std::vector<std::string> Manifest::expand(const std::string& pattern, const std::filesystem::path& packDir) {
    std::size_t at = 0, length = 0;
    std::vector<std::string> values;
    bool open = false;
    if (!firstPlaceholder(pattern, at, length, values, open)) return {pattern};
    const std::string head = pattern.substr(0, at), tail = pattern.substr(at + length);
    std::vector<std::string> out;
    if (open) {
        // A number counts only if every name it expands to exists, and the first gap ends the run:
        // with 1, 2 and 4 present, 4 is not returned.
        for (int n = 1;; ++n) {
            std::vector<std::string> names = expand(head + std::to_string(n) + tail, packDir);
            bool all = true;
            for (const std::string& name : names) all = all && std::filesystem::exists(packDir / name);
            if (!all) {
                if (n == 1) out.insert(out.end(), names.begin(), names.end());
                break;
            }
            out.insert(out.end(), names.begin(), names.end());
        }
        return out;
    }
    for (const std::string& v : values) {
        std::vector<std::string> names = expand(head + v + tail, packDir);
        out.insert(out.end(), names.begin(), names.end());
    }
    return out;
}

std::vector<std::string> Manifest::missingFrom(const std::filesystem::path& packDir) const {
    std::vector<std::string> missing;
    for (const Entry& entry : entries_) {
        // Fonts and writable files are not expected in the pack folder. A name covered by two
        // entries is reported twice.
        if (entry.kind != Kind::Pack) continue;
        for (const std::string& name : expand(entry.pattern, packDir))
            if (!std::filesystem::exists(packDir / name)) missing.push_back(name);
    }
    return missing;
}

bool Manifest::lists(const std::string& name) const {
    for (const Entry& entry : entries_)
        if (entry.kind == Kind::Pack && matches(entry.pattern, name)) return true;
    return false;
}

}  // namespace assetgen
