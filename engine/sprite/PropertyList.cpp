/*
 * Turns property list XML into a tree of values and reads those values back as strings, numbers,
 * booleans and geometry. Loading finds the file and hands its text to the parser, which checks the
 * XML and its root and lets a recursive builder fill a separate tree that replaces the list only
 * on success. Scalars stay as text in the tree and are converted on each typed read, so a mistyped
 * value shows up as the caller's fallback and not as a load error. The geometry helpers work on
 * plain strings and need no tree.
 */
#include "engine/sprite/PropertyList.h"

#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Recursive builder, a friend of PropertyList so that it can fill the private fields. The deepest
// failing call sets the fault, and its callers just return false, so the message reaches parse()
// unchanged.
struct PropertyListBuilder {
    std::string file;
    std::string fault;

    bool build(const pugi::xml_node& element, PropertyList& out, int depth) {
        // Bounds the recursion so that a deeply nested file cannot exhaust the stack. The top
        // value has depth 0, so depth 64 is still accepted and 65 is refused.
        if (depth > 64) {
            fault = "values nested too deeply";
            return false;
        }
        const std::string_view name = element.name();
        if (name == "dict") {
            out.type_ = PropertyList::Type::Dictionary;
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
                // Whitespace text and comments between elements are nodes too, and must not be
                // taken for keys.
                if (child.type() != pugi::node_element) continue;
                if (std::string_view(child.name()) != "key") {
                    fault = std::string("<") + child.name() + "> where a <key> was expected";
                    return false;
                }
                const std::string key = child.text().get();
                pugi::xml_node value = child.next_sibling();
                while (value && value.type() != pugi::node_element) value = value.next_sibling();
                if (!value) {
                    fault = "key '" + key + "' has no value";
                    return false;
                }
                PropertyList item;
                if (!build(value, item, depth + 1)) return false;
                // A repeated key keeps its first place in the order, while the assignment below
                // lets its last value win. This keeps keyOrder_ free of duplicates and in step
                // with the map.
                if (!out.dictionary_.count(key)) out.keyOrder_.push_back(key);
                out.dictionary_[key] = std::move(item);
                // The pair is consumed: the loop's own step then moves on from the value to the
                // next key.
                child = value;
            }
            return true;
        }
        if (name == "array") {
            out.type_ = PropertyList::Type::Array;
            for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
                if (child.type() != pugi::node_element) continue;
                PropertyList item;
                if (!build(child, item, depth + 1)) return false;
                out.array_.push_back(std::move(item));
            }
            return true;
        }
        out.text_ = element.text().get();
        if (name == "string" || name == "date" || name == "data") {
            out.type_ = PropertyList::Type::String;
        } else if (name == "integer") {
            out.type_ = PropertyList::Type::Integer;
        } else if (name == "real") {
            out.type_ = PropertyList::Type::Real;
        } else if (name == "true" || name == "false") {
            out.type_ = PropertyList::Type::Boolean;
            // The element carries its meaning in its name, so the name becomes the text that the
            // typed reads compare with "true".
            out.text_ = std::string(name);
        } else {
            fault = "unknown value element <" + std::string(name) + ">";
            return false;
        }
        return true;
    }
};

bool PropertyList::load(const std::string& filename) {
    *this = {};
    const std::string full = FileUtils::getInstance().fullPathForFilename(filename);
    if (full.empty() || !FileUtils::getInstance().isFileExist(full)) {
        Log::error("PropertyList: cannot read '", filename, "': file not found");
        return false;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(full);
    if (text.empty()) {
        Log::error("PropertyList: cannot read '", filename, "': the file is empty");
        return false;
    }
    // Passes the name the caller gave, not the resolved path, so both stages log the same name.
    return parse(text, filename);
}

bool PropertyList::parse(std::string_view xml, const std::string& nameForLog) {
    *this = {};
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        Log::error("PropertyList: '", nameForLog, "' is not XML: ", result.description(), " at byte ",
                   result.offset);
        return false;
    }
    pugi::xml_node root = document.child("plist");
    if (!root) {
        Log::error("PropertyList: '", nameForLog, "' has no <plist> root element");
        return false;
    }
    pugi::xml_node value = root.first_child();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    if (!value) {
        Log::error("PropertyList: '", nameForLog, "' holds no value");
        return false;
    }
    PropertyListBuilder builder{nameForLog, {}};
    // Built apart from this list, so a fault halfway leaves it empty, as cleared above, and not
    // partly filled.
    PropertyList tree;
    if (!builder.build(value, tree, 0)) {
        Log::error("PropertyList: '", nameForLog, "': ", builder.fault);
        return false;
    }
    *this = std::move(tree);
    return true;
}

// A missing key gives a shared empty value, so lookups chain without checks: list["a"]["b"] is
// None when "a" is absent or is not a dictionary.
const PropertyList& PropertyList::operator[](const std::string& key) const {
    static const PropertyList none;
    auto it = dictionary_.find(key);
    return it == dictionary_.end() ? none : it->second;
}

// Numbers come back as written in the file, so "1.50" keeps its zero.
std::string PropertyList::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
        case Type::Integer:
        case Type::Real:
        case Type::Boolean:
            return text_;
        default:
            return fallback;
    }
}

double PropertyList::asNumber(double fallback) const {
    if (type_ == Type::Boolean) return text_ == "true" ? 1.0 : 0.0;
    if (type_ != Type::Integer && type_ != Type::Real && type_ != Type::String) return fallback;
    const char* begin = text_.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // Only text with no leading number gives the fallback; "12px" reads as 12.
    return end == begin ? fallback : value;
}

int PropertyList::asInt(int fallback) const {
    const double value = asNumber(fallback);
    // Converting a double that no int holds is undefined: clamp first.
    if (std::isnan(value)) return fallback;
    // Both limits are exact as doubles, so 3e9 gives 2147483647 and the cast below only sees
    // values that fit, cutting -2.7 to -2.
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

bool PropertyList::asBool(bool fallback) const {
    if (type_ == Type::Boolean) return text_ == "true";
    // Only these two exact words count in a string; "1" or "yes" gives the fallback.
    if (type_ == Type::String) {
        if (text_ == "true") return true;
        if (text_ == "false") return false;
    }
    if (type_ == Type::Integer || type_ == Type::Real) return asNumber(0.0) != 0.0;
    return fallback;
}

namespace {

// Every number in the text, in order; braces, commas and spaces separate them.
std::vector<float> numbersIn(std::string_view text) {
    std::vector<float> numbers;
    std::string token;
    auto push = [&] {
        if (token.empty()) return;
        char* end = nullptr;
        const float value = std::strtof(token.c_str(), &end);
        // A token that is not wholly a number still takes a place, as NaN. Dropping it would let
        // "{1,x,2}" pass as the point (1, 2).
        if (end && *end == '\0') numbers.push_back(value);
        else numbers.push_back(std::numeric_limits<float>::quiet_NaN());
        token.clear();
    };
    for (char c : text) {
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t')
            push();
        else
            token += c;
    }
    // Text that does not end in a separator, such as "3,4", still has its last token pending.
    push();
    return numbers;
}

bool allFinite(const std::vector<float>& numbers) {
    for (float n : numbers)
        if (!std::isfinite(n)) return false;
    return true;
}

}  // namespace

// Only the count and finiteness of the numbers are checked, not the braces: "1 2" reads like
// "{1,2}".
std::optional<Vec2> PropertyList::parsePoint(std::string_view text) {
    const auto n = numbersIn(text);
    if (n.size() != 2 || !allFinite(n)) return std::nullopt;
    return Vec2{n[0], n[1]};
}

std::optional<Size> PropertyList::parseSize(std::string_view text) {
    const auto n = numbersIn(text);
    if (n.size() != 2 || !allFinite(n)) return std::nullopt;
    return Size{n[0], n[1]};
}

std::optional<Rect> PropertyList::parseRect(std::string_view text) {
    const auto n = numbersIn(text);
    if (n.size() != 4 || !allFinite(n)) return std::nullopt;
    return Rect{n[0], n[1], n[2], n[3]};
}

}  // namespace engine
