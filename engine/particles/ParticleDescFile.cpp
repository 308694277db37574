/*
 * Turns plist text into a ParticleDesc in three steps: pugixml builds a tree, parse() walks the
 * key and value pairs and sends each through a table from key name to setter, and the finished
 * description is range checked. load() only adds reading the file. All setters write to one local
 * ParticleDesc, so a fault at any point drops it whole and the caller never sees a half-filled
 * one. The setters store numbers and enums unjudged, so the range check has to follow the loop,
 * when every key has been applied whatever its order.
 */
#include "engine/particles/ParticleDescFile.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// Both ends of the range are allowed: 100000 passes checkRanges(), 100001 is refused.
constexpr int MAX_TOTAL_PARTICLES = 100000;

// What a key's value may be, and where it goes.
struct KeyRule {
    // The kind decides which setter parse() calls: setText for Text, setNumber for the other
    // three. The other setter stays empty, and calling an empty std::function throws, so a new
    // rule must fill the one that matches its kind.
    enum Kind { Number, Integer, Boolean, Text } kind;
    std::function<void(ParticleDesc&, double)> setNumber;
    std::function<void(ParticleDesc&, const std::string&)> setText;
};

KeyRule number(std::function<void(ParticleDesc&, double)> set) {
    return {KeyRule::Number, std::move(set), {}};
}
// The setter still receives a double. parse() has by then refused fractions and magnitudes above
// 1e9, which is what keeps the casts to int in the table well defined.
KeyRule integer(std::function<void(ParticleDesc&, double)> set) {
    return {KeyRule::Integer, std::move(set), {}};
}
// The setter gets 1 or 0 for a true or false element, but parse() lets a numeric value through as
// well, so an integer element holding 2 also switches the flag on.
KeyRule boolean(std::function<void(ParticleDesc&, double)> set) {
    return {KeyRule::Boolean, std::move(set), {}};
}

float f(double v) {
    return static_cast<float>(v);
}

// Through a signed integer: a negative number has no GLenum value (the cast would be undefined),
// and wraps to one that no blend factor has, so the range check refuses it.
GLenum glEnum(double v) {
    // For example, -1 becomes 4294967295 here, far above the highest factor isBlendFactor()
    // accepts.
    return static_cast<GLenum>(static_cast<int64_t>(v));
}

const std::unordered_map<std::string, KeyRule>& rules() {
    // Built on the first call and shared by all later ones. Names must match exactly, including
    // case. If a name were listed twice, only one of the entries would be kept, with no warning.
    static const std::unordered_map<std::string, KeyRule> table = {
        {"maxParticles", integer([](ParticleDesc& d, double v) { d.totalParticles = static_cast<int>(v); })},
        {"duration",
         number([](ParticleDesc& d, double v) { d.duration = v < 0 ? ParticleDesc::DURATION_INFINITY : f(v); })},
        {"emissionRate", number([](ParticleDesc& d, double v) { d.emissionRate = f(v); })},
        {"emitterType",
         integer([](ParticleDesc& d, double v) { d.emitterMode = static_cast<EmitterMode>(static_cast<int>(v)); })},
        {"positionType", integer([](ParticleDesc& d, double v) {
             // An enum class can hold any int, so a value such as 7 is stored as it is and refused
             // later by checkRanges(), which can then print the number. The emitter type above
             // works the same way.
             d.positionType = static_cast<ParticlePositionType>(static_cast<int>(v));
         })},
        {"sourcePositionx", number([](ParticleDesc& d, double v) { d.sourcePosition.x = f(v); })},
        {"sourcePositiony", number([](ParticleDesc& d, double v) { d.sourcePosition.y = f(v); })},
        {"sourcePositionVariancex", number([](ParticleDesc& d, double v) { d.positionVariance.x = f(v); })},
        {"sourcePositionVariancey", number([](ParticleDesc& d, double v) { d.positionVariance.y = f(v); })},
        {"angle", number([](ParticleDesc& d, double v) { d.angle = f(v); })},
        {"angleVariance", number([](ParticleDesc& d, double v) { d.angleVariance = f(v); })},
        {"particleLifespan", number([](ParticleDesc& d, double v) { d.life = f(v); })},
        {"particleLifespanVariance", number([](ParticleDesc& d, double v) { d.lifeVariance = f(v); })},
        {"startParticleSize", number([](ParticleDesc& d, double v) { d.startSize = f(v); })},
        {"startParticleSizeVariance", number([](ParticleDesc& d, double v) { d.startSizeVariance = f(v); })},
        {"finishParticleSize", number([](ParticleDesc& d, double v) { d.endSize = f(v); })},
        {"finishParticleSizeVariance", number([](ParticleDesc& d, double v) { d.endSizeVariance = f(v); })},
        {"rotationStart", number([](ParticleDesc& d, double v) { d.startSpin = f(v); })},
        {"rotationStartVariance", number([](ParticleDesc& d, double v) { d.startSpinVariance = f(v); })},
        {"rotationEnd", number([](ParticleDesc& d, double v) { d.endSpin = f(v); })},
        {"rotationEndVariance", number([](ParticleDesc& d, double v) { d.endSpinVariance = f(v); })},
        {"startColorRed", number([](ParticleDesc& d, double v) { d.startColor.r = f(v); })},
        {"startColorGreen", number([](ParticleDesc& d, double v) { d.startColor.g = f(v); })},
        {"startColorBlue", number([](ParticleDesc& d, double v) { d.startColor.b = f(v); })},
        {"startColorAlpha", number([](ParticleDesc& d, double v) { d.startColor.a = f(v); })},
        {"startColorVarianceRed", number([](ParticleDesc& d, double v) { d.startColorVariance.r = f(v); })},
        {"startColorVarianceGreen", number([](ParticleDesc& d, double v) { d.startColorVariance.g = f(v); })},
        {"startColorVarianceBlue", number([](ParticleDesc& d, double v) { d.startColorVariance.b = f(v); })},
        {"startColorVarianceAlpha", number([](ParticleDesc& d, double v) { d.startColorVariance.a = f(v); })},
        {"finishColorRed", number([](ParticleDesc& d, double v) { d.endColor.r = f(v); })},
        {"finishColorGreen", number([](ParticleDesc& d, double v) { d.endColor.g = f(v); })},
        {"finishColorBlue", number([](ParticleDesc& d, double v) { d.endColor.b = f(v); })},
        {"finishColorAlpha", number([](ParticleDesc& d, double v) { d.endColor.a = f(v); })},
        {"finishColorVarianceRed", number([](ParticleDesc& d, double v) { d.endColorVariance.r = f(v); })},
        {"finishColorVarianceGreen", number([](ParticleDesc& d, double v) { d.endColorVariance.g = f(v); })},
        {"finishColorVarianceBlue", number([](ParticleDesc& d, double v) { d.endColorVariance.b = f(v); })},
        {"finishColorVarianceAlpha", number([](ParticleDesc& d, double v) { d.endColorVariance.a = f(v); })},
        {"gravityx", number([](ParticleDesc& d, double v) { d.gravity.x = f(v); })},
        {"gravityy", number([](ParticleDesc& d, double v) { d.gravity.y = f(v); })},
        {"speed", number([](ParticleDesc& d, double v) { d.speed = f(v); })},
        {"speedVariance", number([](ParticleDesc& d, double v) { d.speedVariance = f(v); })},
        {"radialAcceleration", number([](ParticleDesc& d, double v) { d.radialAccel = f(v); })},
        {"radialAccelVariance", number([](ParticleDesc& d, double v) { d.radialAccelVariance = f(v); })},
        {"tangentialAcceleration", number([](ParticleDesc& d, double v) { d.tangentialAccel = f(v); })},
        {"tangentialAccelVariance", number([](ParticleDesc& d, double v) { d.tangentialAccelVariance = f(v); })},
        {"rotationIsDir", boolean([](ParticleDesc& d, double v) { d.rotationIsDir = v != 0; })},
        {"maxRadius", number([](ParticleDesc& d, double v) { d.startRadius = f(v); })},
        {"maxRadiusVariance", number([](ParticleDesc& d, double v) { d.startRadiusVariance = f(v); })},
        {"minRadius", number([](ParticleDesc& d, double v) { d.endRadius = f(v); })},
        {"minRadiusVariance", number([](ParticleDesc& d, double v) { d.endRadiusVariance = f(v); })},
        {"rotatePerSecond", number([](ParticleDesc& d, double v) { d.rotatePerSecond = f(v); })},
        {"rotatePerSecondVariance", number([](ParticleDesc& d, double v) { d.rotatePerSecondVariance = f(v); })},
        {"blendFuncSource", integer([](ParticleDesc& d, double v) { d.blend.src = glEnum(v); })},
        {"blendFuncDestination", integer([](ParticleDesc& d, double v) { d.blend.dst = glEnum(v); })},
        {"textureFileName", {KeyRule::Text, {}, [](ParticleDesc& d, const std::string& s) { d.textureFile = s; }}},
    };
    return table;
}

bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\n' || *begin == '\t' || *begin == '\r')) ++begin;
    while (end > begin && (end[-1] == ' ' || end[-1] == '\n' || end[-1] == '\t' || end[-1] == '\r')) --end;
    // std::from_chars reads a minus sign but not a plus sign, so "+5" would fail without this
    // step.
    if (begin < end && *begin == '+') ++begin;
    // std::from_chars ignores the locale, so "0.5" reads the same on a device whose language uses
    // a decimal comma.
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // Each test catches something different: the error code catches text with no number or one too
    // large for a double, the pointer catches trailing characters, and isfinite catches "inf" and
    // "nan", which from_chars accepts.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The factors from GL_SRC_COLOR to GL_SRC_ALPHA_SATURATE have consecutive values, 768 to 776, so
// one range covers them. GL_ZERO and GL_ONE are 0 and 1 and need their own tests. The
// constant-colour factors lie outside and are refused.
bool isBlendFactor(GLenum factor) {
    return factor == GL_ZERO || factor == GL_ONE || (factor >= GL_SRC_COLOR && factor <= GL_SRC_ALPHA_SATURATE);
}

// Our textures are premultiplied, so a source factor of SRC_ALPHA would apply alpha twice.
GLenum premultipliedSource(GLenum src) {
    // The destination factor is left alone: a file with source 770 (GL_SRC_ALPHA) and destination
    // 771 (GL_ONE_MINUS_SRC_ALPHA) ends up as 1 and 771, the usual blend for premultiplied
    // colours.
    return src == GL_SRC_ALPHA ? GL_ONE : src;
}

// The first fault of a parsed description, or empty.
std::string checkRanges(const ParticleDesc& d) {
    // The order of the tests decides which fault is reported when a file has several, since the
    // first one returns.
    if (d.totalParticles < 1 || d.totalParticles > MAX_TOTAL_PARTICLES)
        return "maxParticles " + std::to_string(d.totalParticles) + " is outside 1.." +
               std::to_string(MAX_TOTAL_PARTICLES);
    if (d.emitterMode != EmitterMode::Gravity && d.emitterMode != EmitterMode::Radius)
        return "emitterType " + std::to_string(static_cast<int>(d.emitterMode)) + " is neither 0 nor 1";
    const int position = static_cast<int>(d.positionType);
    if (position < 0 || position > 2) return "positionType " + std::to_string(position) + " is not 0, 1 or 2";
    if (d.life < 0.f) return "particleLifespan is negative";
    if (d.startSize < 0.f) return "startParticleSize is negative";
    // The exact float comparison is sound because -1 has an exact float value: "-1" in the file
    // compares equal, while -0.5 and -2 are refused. The emission rate test below relies on the
    // same thing.
    if (d.endSize < 0.f && d.endSize != ParticleDesc::SIZE_EQUAL_TO_START)
        return "finishParticleSize is negative (only -1, same as the start size, is allowed)";
    if (d.emissionRate < 0.f && d.emissionRate != ParticleDesc::RATE_FROM_LIFE)
        return "emissionRate is negative (only -1, from the life, is allowed)";
    if (!isBlendFactor(d.blend.src))
        return "blendFuncSource " + std::to_string(d.blend.src) + " is not a GL blend factor";
    if (!isBlendFactor(d.blend.dst))
        return "blendFuncDestination " + std::to_string(d.blend.dst) + " is not a GL blend factor";
    return {};
}

}  // namespace

std::optional<ParticleDesc> ParticleDescFile::load(const std::string& path) {
    FileUtils& files = FileUtils::getInstance();
    // Tested before reading so that a missing file is logged as not found instead of reaching
    // parse() and being logged as empty.
    if (path.empty() || !files.isFileExist(path)) {
        Log::error("particles '", path, "': file not found");
        return std::nullopt;
    }
    return parse(files.getStringFromFile(path), path);
}

std::optional<ParticleDesc> ParticleDescFile::parse(std::string_view xml, const std::string& nameForLog) {
    if (xml.empty()) {
        Log::error("particles '", nameForLog, "': empty file");
        return std::nullopt;
    }
    pugi::xml_document doc;
    // The size is passed along, so the text needs no terminating zero. load_buffer() works on its
    // own copy and leaves the caller's text unchanged.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::error("particles '", nameForLog, "': malformed XML (", parsed.description(), " at byte ", parsed.offset,
                   ")");
        return std::nullopt;
    }
    // In pugixml, child() of a null node is another null node, so the single test below covers a
    // missing plist as well as a missing dict.
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) {
        Log::error("particles '", nameForLog, "': no <plist><dict> at the root");
        return std::nullopt;
    }

    ParticleDesc desc;
    // Keys and values are siblings in a plist, not nested. Each pass starts at a key and moves
    // `node` on to its value, and the loop's own step then leads to the next key.
    for (pugi::xml_node node = dict.first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) continue;
        if (std::string_view(node.name()) != "key") {
            Log::error("particles '", nameForLog, "': <", node.name(), "> where a <key> was expected");
            return std::nullopt;
        }
        const std::string key = node.text().get();
        pugi::xml_node value = node.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        // Two keys in a row mean that the first has no value. Without this test the second key
        // would be taken as the value, and the pairing of everything after it would shift by one.
        if (!value || std::string_view(value.name()) == "key") {
            Log::error("particles '", nameForLog, "': key '", key, "' has no value");
            return std::nullopt;
        }
        // Done before the table lookup so that an unknown key's value is skipped along with it.
        // Even a nested dict or array is passed over as one element.
        node = value;

        // A key that appears twice runs its setter twice, so the later value wins.
        const auto rule = rules().find(key);
        if (rule == rules().end()) continue;
        const std::string kind = value.name();
        const std::string text = value.text().get();
        if (rule->second.kind == KeyRule::Text) {
            if (kind != "string") {
                Log::error("particles '", nameForLog, "': key '", key, "' needs a <string>, not <", kind, ">");
                return std::nullopt;
            }
            rule->second.setText(desc, text);
            continue;
        }
        double number = 0;
        // A true or false element is never converted for a numeric key: a speed given as true is
        // refused, not read as 1.
        if (kind == "true" || kind == "false") {
            if (rule->second.kind != KeyRule::Boolean) {
                Log::error("particles '", nameForLog, "': key '", key, "' needs a number, not <", kind, "/>");
                return std::nullopt;
            }
            number = kind == "true" ? 1 : 0;
        } else if (kind == "real" || kind == "integer" || kind == "string") {
            // The element's name does not limit the number; the key's rule does. A string element
            // holding 0.5 is fine for a Number key, and so is an integer element holding 0.5.
            if (!parseNumber(text, number)) {
                Log::error("particles '", nameForLog, "': key '", key, "': '", text, "' is not a number");
                return std::nullopt;
            }
            // Judged by value, not spelling: "3.0" passes for an Integer key and "3.5" does not.
            if (rule->second.kind == KeyRule::Integer && number != std::floor(number)) {
                Log::error("particles '", nameForLog, "': key '", key, "': '", text, "' is not a whole number");
                return std::nullopt;
            }
            // Keeps the later cast to int defined: 1e9 itself passes and fits a 32-bit int, which
            // ends at 2147483647. The narrower limits of each field come later, in checkRanges().
            if (rule->second.kind == KeyRule::Integer && std::fabs(number) > 1e9) {
                Log::error("particles '", nameForLog, "': key '", key, "': ", text, " is out of range");
                return std::nullopt;
            }
        } else {
            Log::error("particles '", nameForLog, "': key '", key, "' has an unsupported <", kind, "> value");
            return std::nullopt;
        }
        rule->second.setNumber(desc, number);
    }

    if (const std::string fault = checkRanges(desc); !fault.empty()) {
        Log::error("particles '", nameForLog, "': ", fault);
        return std::nullopt;
    }
    // Runs after the check, so a refused source factor is logged with the number the file gave.
    desc.blend.src = premultipliedSource(desc.blend.src);
    return desc;
}

}  // namespace engine
