#pragma once
// A property list (Apple XML plist) read into a tree of values: dictionaries, arrays, strings,
// numbers (<integer>, <real>), booleans (<true/>, <false/>), <date> and <data> kept as text.
// Atlas and animation files are property lists; the readers here ask for a key with a default
// and never fail on a missing one. Geometry strings such as "{{1,2},{3,4}}" are parsed by the
// helpers at the bottom.
// Errors: load() and parse() return false with one log line naming the file and the fault (missing
// file, not XML, no <plist> root, a value element it does not know).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {

class PropertyList {
public:
    enum class Type { None, Dictionary, Array, String, Integer, Real, Boolean };

    // Reads the file through the search paths; on failure the list is empty.
    bool load(const std::string& filename);
    bool parse(std::string_view xml, const std::string& nameForLog);

    Type type() const { return type_; }
    bool isDictionary() const { return type_ == Type::Dictionary; }
    bool isArray() const { return type_ == Type::Array; }

    // Dictionary access: the value under `key`, or an empty (None) value.
    const PropertyList& operator[](const std::string& key) const;
    bool has(const std::string& key) const { return dictionary_.count(key) != 0; }
    const std::map<std::string, PropertyList>& entries() const { return dictionary_; }
    // Keys in file order (the map above is sorted).
    const std::vector<std::string>& keys() const { return keyOrder_; }
    // Array access.
    const std::vector<PropertyList>& items() const { return array_; }

    // Typed reads with a default for missing or mistyped values. Numbers convert between integer,
    // real and numeric strings; booleans also read "true"/"false" strings and non-zero numbers.
    // asInt drops the fraction; a number beyond int's range reads as the nearest int, NaN as the
    // default.
    std::string asString(const std::string& fallback = {}) const;
    double asNumber(double fallback = 0.0) const;
    int asInt(int fallback = 0) const;
    float asFloat(float fallback = 0.f) const { return static_cast<float>(asNumber(fallback)); }
    bool asBool(bool fallback = false) const;

    // "{x,y}", "{{x,y},{w,h}}"; nullopt when the text does not hold the numbers.
    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);

private:
    Type type_ = Type::None;
    std::string text_;
    std::map<std::string, PropertyList> dictionary_;
    std::vector<std::string> keyOrder_;
    std::vector<PropertyList> array_;

    friend struct PropertyListBuilder;
};

}  // namespace engine
