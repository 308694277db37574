/*
 * Turns JSON text into SkeletonData, or logs one line and yields null. The parser first builds a
 * document, then a JsonReader walks it section by section: header, bones, slots, skins, events,
 * animations. That order matters because names are resolved to indices or pointers against the
 * sections already read. A fault at any depth is thrown as a LoadFault carrying the current JSON
 * path and caught in parse(), so half-built data is never returned. Lengths, positions and deform
 * offsets are multiplied by the load scale on the way in; angles, scale factors, weights and uvs
 * are not.
 */
#include "skeleton/SkeletonJson.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "skeleton/BoundingBoxAttachment.h"
#include "skeleton/DataChecks.h"
#include "skeleton/Limits.h"
#include "skeleton/LoadFault.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/PointAttachment.h"
#include "skeleton/RegionAttachment.h"

namespace skeleton {

namespace {

using Json = nlohmann::json;

// Builds SkeletonData from a parsed document, keeping the JSON path of the value being read so
// every fault says where it is.
class JsonReader {
public:
    JsonReader(const Atlas* atlas, float scale) : atlas_(atlas), scale_(scale) {}

    // Starts with fresh data and an empty path, and hands the finished data to the caller, leaving
    // data_ null. Only "bones" is required; another section that is absent or null leaves its list
    // empty.
    std::unique_ptr<SkeletonData> read(const Json& root) {
        data_ = std::make_unique<SkeletonData>();
        if (!root.is_object()) fail("the document is not an object");
        readHeader(root);
        readBones(*member(root, "bones", true));
        if (const Json* slots = member(root, "slots")) readSlots(*slots);
        if (const Json* skins = member(root, "skins")) readSkins(*skins);
        if (const Json* events = member(root, "events")) readEvents(*events);
        if (const Json* animations = member(root, "animations")) readAnimations(*animations);
        // Runs last because a slot names its setup attachment before the skins have been read. By
        // now the section scopes have closed and the path is empty, so the place is filled in by
        // hand; the bare throw passes on the same, edited object.
        try {
            DataChecks::checkSetupAttachments(*data_);
        } catch (LoadFault& f) {
            f.where = "slots";
            throw;
        }
        return std::move(data_);
    }

private:
    // --- paths and faults ---------------------------------------------------------------
    struct Scope {
        // Remembers the path length before appending, so the destructor can cut the path back on a
        // normal return and on a throw alike. Inside "bones", index(3) gives "bones[3]" and
        // key("name") then gives "bones[3].name"; leaving the scopes shortens it to 8 and then 5
        // characters. Scopes must therefore close in the reverse order of opening, as locals do.
        Scope(JsonReader& r, std::string part) : reader(r), size(r.path_.size()) { r.path_ += part; }
        ~Scope() { reader.path_.resize(size); }
        JsonReader& reader;
        size_t size;
    };
    // The result has to be kept in a local variable: a discarded temporary would take its part off
    // the path again at the end of the statement. The dot is left out for the first part, which
    // gives "bones" and not ".bones".
    Scope key(std::string_view name) {
        return Scope(*this, path_.empty() ? std::string(name) : "." + std::string(name));
    }
    Scope index(size_t i) { return Scope(*this, "[" + std::to_string(i) + "]"); }
    // Quotes names that come from the file, so that a dot or bracket inside one isn't mistaken for
    // path structure, as in skins[0].attachments["arm.left"].
    Scope named(std::string_view name) { return Scope(*this, "[\"" + std::string(name) + "\"]"); }

    // Copies the path into the fault before unwinding starts, since the Scope destructors then
    // shorten it. Being noreturn, it can end a function that has to return a value, as in choice()
    // and readAttachment().
    [[noreturn]] void fail(std::string message) const {
        throw LoadFault{path_.empty() ? "document" : path_, std::move(message)};
    }

    // Wraps calls into DataChecks, which don't have the reader's path: the fault keeps its
    // message, but its place becomes the value being read at the moment of the call.
    template <class F>
    void checked(F&& check) {
        try {
            check();
        } catch (LoadFault& f) {
            f.where = path_;
            throw;
        }
    }

    // --- typed access -------------------------------------------------------------------
    const Json* member(const Json& object, const char* name, bool required = false) {
        auto it = object.find(name);
        // An explicit null counts as absent, so "parent": null on the first bone is the same as no
        // parent, and a null number takes its fallback.
        if (it == object.end() || it->is_null()) {
            if (required) {
                // Adds the missing key to the path just for this fault, giving for example
                // "bones[2].name: missing". Callers should open their own scope for the key after
                // this call, or it would appear twice.
                auto scope = key(name);
                fail("missing");
            }
            return nullptr;
        }
        return &*it;
    }
    // Returns its argument so that the check can be used inline. The limit is tested before
    // callers reserve memory or loop over the entries.
    const Json& array(const Json& value, size_t limit) {
        if (!value.is_array()) fail("expected an array");
        if (value.size() > limit) fail("too many entries (at most " + std::to_string(limit) + ")");
        return value;
    }
    const Json& object(const Json& value, size_t limit) {
        if (!value.is_object()) fail("expected an object");
        if (value.size() > limit) fail("too many entries (at most " + std::to_string(limit) + ")");
        return value;
    }
    float number(const Json& value) {
        if (!value.is_number()) fail("expected a number");
        double d = value.get<double>();
        // Tested while still a double, because a value such as 1e39 is finite there but doesn't
        // fit a float. The bound lies a little under the largest float, about 3.4e38.
        if (!std::isfinite(d) || std::fabs(d) > 3.0e38) fail("number out of range");
        return float(d);
    }
    float number(const Json& object, const char* name, float fallback) {
        const Json* value = member(object, name);
        if (!value) return fallback;
        auto scope = key(name);
        return number(*value);
    }
    // Accepts only numbers written as integers, so 2.0 is refused. If hi is below lo, as with a
    // bone or vertex range over an empty list, no value passes. hi must stay below the largest
    // long long, because hi + 1 is used as a value that is sure to fail.
    long long integer(const Json& value, long long lo, long long hi) {
        if (!value.is_number_integer()) fail("expected an integer");
        // A huge unsigned value would wrap when read as signed: 18446744073709551615 would become
        // -1 and pass as an event's int. Anything above 2^62 is replaced by hi + 1, so the range
        // test below refuses it.
        long long v = value.is_number_unsigned() && value.get<unsigned long long>() > (1ull << 62)
                          ? hi + 1
                          : value.get<long long>();
        if (v < lo || v > hi) fail("integer out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
        return v;
    }
    long long integer(const Json& object, const char* name, long long fallback, long long lo, long long hi) {
        const Json* value = member(object, name);
        // The fallback is returned as given, without the range check, so a caller has to pick one
        // that suits it.
        if (!value) return fallback;
        auto scope = key(name);
        return integer(*value, lo, hi);
    }
    std::string string(const Json& value, size_t limit = limits::kStringBytes) {
        if (!value.is_string()) fail("expected a string");
        const std::string& s = value.get_ref<const std::string&>();
        // The limit counts bytes, not characters, so text outside ASCII reaches it sooner. The
        // reference above lets the length be tested before the string is copied.
        if (s.size() > limit) fail("string too long");
        return s;
    }
    std::string string(const Json& object, const char* name, std::string fallback,
                       size_t limit = limits::kStringBytes) {
        const Json* value = member(object, name);
        if (!value) return fallback;
        auto scope = key(name);
        return string(*value, limit);
    }
    // One of a field's named values; the first name is the default.
    template <class E, size_t N>
    E choice(const Json& object, const char* field, const std::pair<const char*, E> (&names)[N]) {
        // An absent field yields the first name, which then matches in the loop like a written
        // one. Reordering a table therefore changes what files without the field mean. Matching is
        // exact and case-sensitive.
        const std::string text = string(object, field, names[0].first);
        for (const auto& [valueName, value] : names)
            if (text == valueName) return value;
        auto scope = key(field);
        fail("unknown " + std::string(field) + " \"" + text + "\"");
    }
    std::string name(const Json& object, const char* field = "name") {
        const Json* value = member(object, field, true);
        // Opened only after member(), which adds the same key itself when the field is missing.
        auto scope = key(field);
        std::string s = string(*value, limits::kNameBytes);
        if (s.empty()) fail("empty name");
        return s;
    }
    // Reads two hexadecimal digits per channel, in either case, and divides by 255. "FF8000" gives
    // red 1, green 128 / 255 or about 0.502, and blue 0; alpha keeps its initial 1 because only
    // eight digits reach the fourth channel.
    engine::Color4F color(const Json& value) {
        std::string s = string(value, 16);
        if (s.size() != 6 && s.size() != 8) fail("colour must be RRGGBB or RRGGBBAA");
        float c[4] = {1.f, 1.f, 1.f, 1.f};
        for (size_t i = 0; i < s.size(); i += 2) {
            int v = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char ch = s[k];
                int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                            : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                            : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                     : -1;
                if (digit < 0) fail("colour must be hexadecimal");
                // Shifts the first digit up one hexadecimal place before adding the second: for
                // "80", v goes from 8 to 8 * 16 + 0 = 128.
                v = v * 16 + digit;
            }
            c[i / 2] = float(v) / 255.f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    engine::Color4F color(const Json& object, const char* name) {
        const Json* value = member(object, name);
        // An absent colour gives a default-constructed Color4F, not a parsed one.
        if (!value) return {};
        auto scope = key(name);
        return color(*value);
    }
    // The factor is applied after number() has checked the value as written. Passing scale_ suits
    // coordinates; uvs use the default of 1 because they don't depend on the skeleton's size.
    std::vector<float> numbers(const Json& value, size_t limit, float factor = 1.f) {
        array(value, limit);
        std::vector<float> out;
        out.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = index(i);
            out.push_back(number(value[i]) * factor);
        }
        return out;
    }

    // --- sections -----------------------------------------------------------------------
    void readHeader(const Json& root) {
        const Json* header = member(root, "skeleton");
        // The whole header is optional: without it the name stays empty and the bounds stay 0. A
        // header without "format" or "version" is accepted too, since the fallbacks are the very
        // values being tested for.
        if (!header) return;
        auto scope = key("skeleton");
        object(*header, 64);
        if (string(*header, "format", "ossavale-skeleton") != "ossavale-skeleton") {
            // string() has closed its own scope by the time it returns, so the key is opened again
            // to make the fault point at the field. The version test below does the same.
            auto inner = key("format");
            fail("not an ossavale skeleton");
        }
        // The wide range leaves ordinary wrong versions, such as 0 or 2, to the clearer
        // "unsupported version" message; only negative or enormous numbers get the range fault.
        if (integer(*header, "version", 1, 0, 1000000) != 1) {
            auto inner = key("version");
            fail("unsupported version");
        }
        data_->name = string(*header, "name", "");
        data_->x = number(*header, "x", 0.f) * scale_;
        data_->y = number(*header, "y", 0.f) * scale_;
        data_->width = number(*header, "width", 0.f) * scale_;
        data_->height = number(*header, "height", 0.f) * scale_;
    }

    void readBones(const Json& bones) {
        auto scope = key("bones");
        array(bones, limits::kBones);
        if (bones.empty()) fail("a skeleton needs at least one bone");
        data_->bones.reserve(bones.size());
        for (size_t i = 0; i < bones.size(); ++i) {
            auto item = index(i);
            const Json& b = bones[i];
            object(b, 64);
            BoneData bone;
            bone.index = int(i);
            bone.name = name(b);
            // The bone isn't in the list yet, so this compares it with earlier bones only. Later
            // lookups by name rely on this uniqueness.
            if (data_->findBone(bone.name) >= 0) {
                auto inner = key("name");
                fail("duplicate bone \"" + bone.name + "\"");
            }
            if (const Json* parent = member(b, "parent")) {
                auto inner = key("parent");
                std::string parentName = string(*parent, limits::kNameBytes);
                // Only earlier bones can be found here, which is what guarantees that a parent's
                // index is lower than its child's. Code that walks the list from the front then
                // meets each parent first.
                bone.parent = data_->findBone(parentName);
                if (bone.parent < 0) {
                    bool later = false;
                    // Decides only which message is given. The search starts at i and not i + 1,
                    // so a bone that names itself as parent is also reported as a cycle. The
                    // entries from i on haven't been checked yet, hence the is_object() test
                    // before value(), which throws on other types.
                    for (size_t k = i; k < bones.size(); ++k)
                        if (bones[k].is_object() && bones[k].value("name", Json()) == parentName) later = true;
                    fail(later ? "parent \"" + parentName + "\" must come before its child (a cycle or wrong order)"
                               : "unknown bone \"" + parentName + "\"");
                }
                if (i == 0) fail("the first bone is the root and has no parent");
            } else if (i > 0) {
                auto inner = key("parent");
                fail("missing (only the first bone is a root)");
            }
            // Lengths and offsets follow the load scale. The angles, scale factors and shears
            // below are independent of size and stay as written; an absent scale means 1, not 0.
            bone.length = number(b, "length", 0.f) * scale_;
            bone.x = number(b, "x", 0.f) * scale_;
            bone.y = number(b, "y", 0.f) * scale_;
            bone.rotation = number(b, "rotation", 0.f);
            bone.scaleX = number(b, "scaleX", 1.f);
            bone.scaleY = number(b, "scaleY", 1.f);
            bone.shearX = number(b, "shearX", 0.f);
            bone.shearY = number(b, "shearY", 0.f);
            static constexpr std::pair<const char*, Inherit> kInherits[] = {
                {"normal", Inherit::Normal},
                {"onlyTranslation", Inherit::OnlyTranslation},
                {"noRotation", Inherit::NoRotation},
                {"noScale", Inherit::NoScale}};
            // Without "inherit" a bone gets Inherit::Normal, the table's first entry.
            bone.inherit = choice(b, "inherit", kInherits);
            data_->bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Json& slots) {
        auto scope = key("slots");
        array(slots, limits::kSlots);
        data_->slots.reserve(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) {
            auto item = index(i);
            const Json& s = slots[i];
            object(s, 64);
            SlotData slot;
            // The position in the array doubles as the slot's index and its place in the setup
            // draw order, so moving slots about in the file changes what is drawn in front.
            slot.index = int(i);
            slot.name = name(s);
            if (data_->findSlot(slot.name) >= 0) {
                auto inner = key("name");
                fail("duplicate slot \"" + slot.name + "\"");
            }
            {
                std::string boneName = name(s, "bone");
                // Opened after name() has returned, so an unknown bone is reported at the slot's
                // "bone" field rather than at the slot.
                auto inner = key("bone");
                slot.bone = data_->findBone(boneName);
                if (slot.bone < 0) fail("unknown bone \"" + boneName + "\"");
            }
            slot.color = color(s, "color");
            // Kept as a bare name because no skin has been read at this point; read() has it
            // checked once the skins are there. Empty means that the slot names no setup
            // attachment.
            slot.attachmentName = string(s, "attachment", "", limits::kNameBytes);
            static constexpr std::pair<const char*, BlendMode> kBlends[] = {{"normal", BlendMode::Normal},
                                                                            {"additive", BlendMode::Additive},
                                                                            {"multiply", BlendMode::Multiply},
                                                                            {"screen", BlendMode::Screen}};
            slot.blendMode = choice(s, "blend", kBlends);
            data_->slots.push_back(std::move(slot));
        }
    }

    // Takes a bone either by name or by index. An index must lie between 0 and the bone count less
    // one, so with 5 bones, 4 passes and 5 is refused.
    int boneRef(const Json& value) {
        if (value.is_string()) {
            int found = data_->findBone(value.get_ref<const std::string&>());
            if (found < 0) fail("unknown bone \"" + value.get<std::string>() + "\"");
            return found;
        }
        return int(integer(value, 0, int(data_->bones.size()) - 1));
    }

    // Fills vertices (and bones for weighted ones) from "vertices" or "weights"; returns the vertex count.
    int readVertices(const Json& a, VertexAttachment& out) {
        const Json* plain = member(a, "vertices");
        const Json* weights = member(a, "weights");
        // True when both are absent and also when both are present, so exactly one form gets
        // through.
        if ((plain == nullptr) == (weights == nullptr)) fail("give either vertices or weights");
        if (plain) {
            auto scope = key("vertices");
            // The limit is doubled because it counts vertices while the list holds two floats for
            // each.
            out.vertices = numbers(*plain, limits::kVertices * 2, scale_);
            if (out.vertices.size() % 2 != 0) fail("vertices must be x, y pairs");
            // Counts floats, not vertices: 4 vertices give 8. The weighted branch below ends with
            // the same measure, however many influences a vertex has.
            out.worldVerticesLength = int(out.vertices.size());
            return int(out.vertices.size() / 2);
        }
        auto scope = key("weights");
        array(*weights, limits::kVertices);
        for (size_t v = 0; v < weights->size(); ++v) {
            auto vertex = index(v);
            const Json& influences = array((*weights)[v], limits::kInfluences);
            if (influences.empty()) fail("a weighted vertex needs at least one influence");
            // Weighted data is packed into two lists that must be walked together. bones gets the
            // influence count and then that many bone indices; vertices gets x, y and weight for
            // each influence. A vertex tied to bones 3 and 5 adds 2, 3, 5 to the first list and
            // six floats to the second. Changing the order here would break any code that steps
            // through them.
            out.bones.push_back(int(influences.size()));
            for (size_t k = 0; k < influences.size(); ++k) {
                auto influence = index(k);
                const Json& w = influences[k];
                if (!w.is_array() || w.size() != 4) fail("an influence is [bone, x, y, weight]");
                int bone;
                {
                    auto part = index(0);
                    bone = boneRef(w[0]);
                }
                out.bones.push_back(bone);
                // Position and weight share one list, but only the position is scaled; scaling the
                // weight would change how strongly the bone pulls.
                out.vertices.push_back(number(w[1]) * scale_);
                out.vertices.push_back(number(w[2]) * scale_);
                out.vertices.push_back(number(w[3]));
            }
        }
        out.worldVerticesLength = int(weights->size() * 2);
        return int(weights->size());
    }

    std::unique_ptr<Attachment> readAttachment(const Json& a, const std::string& attachmentName) {
        object(a, 64);
        // An attachment without a type is a region. The type selects which other fields are looked
        // at, and fields that don't belong to it are ignored.
        std::string type = string(a, "type", "region");
        if (type == "region") {
            auto region = std::make_unique<RegionAttachment>(attachmentName);
            // The path defaults to the attachment's own name, so it needs writing only when the
            // two differ.
            region->path = string(a, "path", attachmentName, limits::kNameBytes);
            region->x = number(a, "x", 0.f) * scale_;
            region->y = number(a, "y", 0.f) * scale_;
            region->rotation = number(a, "rotation", 0.f);
            region->scaleX = number(a, "scaleX", 1.f);
            region->scaleY = number(a, "scaleY", 1.f);
            region->width = number(a, "width", 0.f) * scale_;
            region->height = number(a, "height", 0.f) * scale_;
            region->color = color(a, "color");
            // Tested after scaling, so a load scale of 0 fails here as well as a missing size. The
            // negated form also refuses NaN, for which a plain "<= 0" would be false.
            if (!(region->width > 0.f) || !(region->height > 0.f)) fail("a region needs a width and a height above 0");
            return region;
        }
        if (type == "mesh") {
            auto mesh = std::make_unique<MeshAttachment>(attachmentName);
            mesh->path = string(a, "path", attachmentName, limits::kNameBytes);
            int count = readVertices(a, *mesh);
            {
                auto scope = key("uvs");
                const Json* uvs = member(a, "uvs", true);
                mesh->regionUVs = numbers(*uvs, limits::kVertices * 2);
                // Each vertex needs one u, v pair. The count comes from readVertices(), so for a
                // weighted mesh it is the number of vertices and not of influences.
                if (mesh->regionUVs.size() != size_t(count) * 2) fail("uvs do not match the vertex count");
            }
            {
                const Json* triangles = member(a, "triangles", true);
                auto scope = key("triangles");
                array(*triangles, limits::kTriangleIndices);
                for (size_t i = 0; i < triangles->size(); ++i) {
                    auto item = index(i);
                    // With 4 vertices the indices 0 to 3 pass. The range check comes before the
                    // narrowing to uint16_t, which keeps the value intact as long as
                    // limits::kVertices is no more than 65536.
                    mesh->triangles.push_back(uint16_t(integer((*triangles)[i], 0, count - 1)));
                }
            }
            // The file counts hull vertices, while hullLength counts floats, so a hull of 4 is
            // stored as 8. Without the field the hull covers all the vertices.
            mesh->hullLength = int(integer(a, "hull", count, 3, count)) * 2;
            mesh->width = number(a, "width", 0.f) * scale_;
            mesh->height = number(a, "height", 0.f) * scale_;
            mesh->color = color(a, "color");
            // Runs after the fields above are filled, because it is handed the finished mesh and
            // the number of bones its influences may refer to.
            checked([&] { DataChecks::checkVertexAttachment(*mesh, int(data_->bones.size())); });
            return mesh;
        }
        if (type == "boundingbox") {
            auto box = std::make_unique<BoundingBoxAttachment>(attachmentName);
            // The returned count isn't needed, as a bounding box has no uvs or triangles to match
            // against it.
            readVertices(a, *box);
            checked([&] { DataChecks::checkVertexAttachment(*box, int(data_->bones.size())); });
            return box;
        }
        if (type == "point") {
            auto point = std::make_unique<PointAttachment>(attachmentName);
            point->x = number(a, "x", 0.f) * scale_;
            point->y = number(a, "y", 0.f) * scale_;
            point->rotation = number(a, "rotation", 0.f);
            return point;
        }
        auto scope = key("type");
        fail("unknown attachment type \"" + type + "\"");
    }

    void readSkins(const Json& skins) {
        auto scope = key("skins");
        array(skins, limits::kSkins);
        for (size_t i = 0; i < skins.size(); ++i) {
            auto item = index(i);
            const Json& s = skins[i];
            object(s, 16);
            std::string skinName = name(s);
            if (data_->findSkin(skinName)) {
                auto inner = key("name");
                fail("duplicate skin \"" + skinName + "\"");
            }
            auto skin = std::make_unique<Skin>(skinName);
            if (const Json* attachments = member(s, "attachments")) {
                auto inner = key("attachments");
                object(*attachments, limits::kSlots);
                // Counts across the slots of one skin. The limit given to object() below applies
                // to a single slot, so on its own it would allow that many attachments for each
                // slot.
                size_t total = 0;
                for (auto slotIt = attachments->begin(); slotIt != attachments->end(); ++slotIt) {
                    auto slotScope = named(slotIt.key());
                    int slot = data_->findSlot(slotIt.key());
                    if (slot < 0) fail("unknown slot \"" + slotIt.key() + "\"");
                    object(slotIt.value(), limits::kAttachmentsPerSkin);
                    for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
                        auto attachmentScope = named(it.key());
                        // Object keys don't pass through name(), so its rules on empty and
                        // overlong names are repeated here, as they are for events and animations.
                        if (it.key().empty() || it.key().size() > limits::kNameBytes) fail("bad attachment name");
                        if (++total > limits::kAttachmentsPerSkin) fail("too many attachments in one skin");
                        auto attachment = readAttachment(it.value(), it.key());
                        // Has to come before the attachment is moved into the skin. A fault gets
                        // the path of this attachment. atlas_ may be null, when the skeleton is
                        // loaded without pictures.
                        checked([&] { DataChecks::bindRegion(*attachment, atlas_); });
                        skin->setAttachment(slot, it.key(), std::move(attachment));
                    }
                }
            }
            // Must come before the move, which empties the local pointer. The stored raw pointer
            // stays valid because only ownership moves, not the Skin itself.
            if (skin->name() == "default") data_->setDefaultSkin(skin.get());
            data_->skins.push_back(std::move(skin));
        }
    }

    void readEvents(const Json& events) {
        auto scope = key("events");
        object(events, limits::kEvents);
        // nlohmann::json keeps object keys sorted and unique, so events are numbered by name
        // rather than by their order in the file, and no duplicate test is needed as it is for the
        // bone array.
        for (auto it = events.begin(); it != events.end(); ++it) {
            auto item = named(it.key());
            if (it.key().empty() || it.key().size() > limits::kNameBytes) fail("bad event name");
            object(it.value(), 16);
            auto event = std::make_unique<EventData>();
            event->name = it.key();
            // These values are the event's defaults: a key in an animation that leaves one out
            // takes it from here.
            event->intValue = int(integer(it.value(), "int", 0, INT32_MIN, INT32_MAX));
            event->floatValue = number(it.value(), "float", 0.f);
            event->stringValue = string(it.value(), "string", "");
            data_->events.push_back(std::move(event));
        }
    }

    // A key without a curve gets a default-constructed Curve, the same result as "linear". The
    // parameter hides the member function key(), which is why that is called through this.
    Curve curve(const Json& key) {
        const Json* value = member(key, "curve");
        Curve c;
        if (!value) return c;
        auto scope = this->key("curve");
        if (value->is_string()) {
            const std::string& s = value->get_ref<const std::string&>();
            if (s == "linear") return c;
            if (s == "stepped") {
                c.type = CurveType::Stepped;
                return c;
            }
            fail("unknown curve \"" + s + "\"");
        }
        if (!value->is_array() || value->size() != 4)
            fail("a curve is \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
        c.type = CurveType::Bezier;
        c.cx1 = number((*value)[0]);
        c.cy1 = number((*value)[1]);
        c.cx2 = number((*value)[2]);
        c.cy2 = number((*value)[3]);
        // With both x controls in [0, 1], time never runs backwards along the curve, so each
        // moment has one value. The y controls are left free, which allows a curve to overshoot
        // its end values.
        if (c.cx1 < 0.f || c.cx1 > 1.f || c.cx2 < 0.f || c.cx2 > 1.f) fail("curve x control values must lie in [0, 1]");
        return c;
    }

    // Reads the keys' times (strictly increasing) and lets `each` read the rest of every key.
    template <class Each>
    void readKeys(const Json& keys, Timeline& timeline, bool curves, Each&& each) {
        array(keys, limits::kKeys);
        // Sampling a timeline needs something to read, so an empty one is refused here; the event
        // list, read elsewhere, may be empty.
        if (keys.empty()) fail("a timeline needs at least one key");
        for (size_t i = 0; i < keys.size(); ++i) {
            auto item = index(i);
            const Json& k = keys[i];
            object(k, 16);
            float time = number(k, "time", 0.f);
            if (time < 0.f) {
                auto inner = key("time");
                fail("negative time");
            }
            // Refuses equal times too: 0, 0.5, 0.5 fails at the third key. Since an absent time
            // reads as 0, only the first key of a timeline can leave it out.
            if (!timeline.times.empty() && !(time > timeline.times.back())) {
                auto inner = key("time");
                fail("key times must increase");
            }
            timeline.times.push_back(time);
            // Attachment and draw order timelines pass false and keep an empty curve list, as
            // their values switch and can't be blended. For the others the list has one curve per
            // key, parallel to times.
            if (curves) timeline.curves.push_back(curve(k));
            // Runs while the key's scope is open, so faults raised in the callback name the key.
            // The callback must append the same amount for every key, or its values would no
            // longer line up with times.
            each(k);
        }
    }

    void readAnimations(const Json& animations) {
        auto scope = key("animations");
        object(animations, limits::kAnimations);
        for (auto it = animations.begin(); it != animations.end(); ++it) {
            auto item = named(it.key());
            if (it.key().empty() || it.key().size() > limits::kNameBytes) fail("bad animation name");
            object(it.value(), 16);
            std::vector<Timeline> timelines;
            // Needs bones, slots, skins and events to be complete, because timelines refer to them
            // by index or pointer.
            readAnimation(it.value(), timelines);
            if (timelines.size() > limits::kTimelines) fail("too many timelines");
            // An absent duration is passed on as 0; a negative one is refused.
            float duration = number(it.value(), "duration", 0.f);
            if (duration < 0.f) fail("negative duration");
            data_->animations.emplace_back(it.key(), std::move(timelines), duration);
        }
    }

    // Appends timelines in a fixed order: bones, slots, deform, draw order, events. A group that
    // is absent adds nothing.
    void readAnimation(const Json& a, std::vector<Timeline>& timelines) {
        if (const Json* bones = member(a, "bones")) {
            auto scope = key("bones");
            object(*bones, limits::kBones);
            for (auto it = bones->begin(); it != bones->end(); ++it) {
                auto boneScope = named(it.key());
                int bone = data_->findBone(it.key());
                if (bone < 0) fail("unknown bone \"" + it.key() + "\"");
                object(it.value(), 8);
                for (auto tl = it.value().begin(); tl != it.value().end(); ++tl) {
                    auto tlScope = key(tl.key());
                    Timeline timeline;
                    timeline.target = bone;
                    // The neutral value for an axis that a key leaves out: 0 for offsets and
                    // shear, 1 for scale, where 0 would flatten the bone. Only translation takes
                    // the load scale, being a distance.
                    float fallback = 0.f, factor = 1.f;
                    if (tl.key() == "rotate")
                        timeline.type = TimelineType::Rotate;
                    else if (tl.key() == "translate")
                        timeline.type = TimelineType::Translate, factor = scale_;
                    else if (tl.key() == "scale")
                        timeline.type = TimelineType::Scale, fallback = 1.f;
                    else if (tl.key() == "shear")
                        timeline.type = TimelineType::Shear;
                    else
                        fail("unknown bone timeline \"" + tl.key() + "\"");
                    // Rotation adds one float per key, the other types two. At load scale 0.5 a
                    // translate key with only "x": 10 adds 5 and 0. The lambda captures by
                    // reference, which is fine because readKeys() calls it before returning.
                    readKeys(tl.value(), timeline, true, [&](const Json& k) {
                        if (timeline.type == TimelineType::Rotate) {
                            timeline.values.push_back(number(k, "value", 0.f));
                        } else {
                            timeline.values.push_back(number(k, "x", fallback) * factor);
                            timeline.values.push_back(number(k, "y", fallback) * factor);
                        }
                    });
                    // Moved only once the keys are read, since the callback writes into this same
                    // object.
                    timelines.push_back(std::move(timeline));
                }
            }
        }
        if (const Json* slots = member(a, "slots")) {
            auto scope = key("slots");
            object(*slots, limits::kSlots);
            for (auto it = slots->begin(); it != slots->end(); ++it) {
                auto slotScope = named(it.key());
                int slot = data_->findSlot(it.key());
                if (slot < 0) fail("unknown slot \"" + it.key() + "\"");
                object(it.value(), 8);
                for (auto tl = it.value().begin(); tl != it.value().end(); ++tl) {
                    auto tlScope = key(tl.key());
                    Timeline timeline;
                    timeline.target = slot;
                    if (tl.key() == "attachment") {
                        timeline.type = TimelineType::Attachment;
                        readKeys(tl.value(), timeline, false, [&](const Json& k) {
                            std::string attachment = string(k, "name", "", limits::kNameBytes);
                            // A key with no name, or a null one, stores an empty string and needs
                            // no match. Any other name must exist for this slot in at least one
                            // skin; which skin will be active isn't known at load time.
                            if (!attachment.empty() && !anySkinHas(slot, attachment)) {
                                auto inner = key("name");
                                fail("attachment \"" + attachment + "\" is in no skin");
                            }
                            timeline.attachmentNames.push_back(std::move(attachment));
                        });
                    } else if (tl.key() == "color") {
                        timeline.type = TimelineType::Color;
                        readKeys(tl.value(), timeline, true, [&](const Json& k) {
                            engine::Color4F c = color(k, "color");
                            // Four floats per key, in the order red, green, blue, alpha.
                            timeline.values.insert(timeline.values.end(), {c.r, c.g, c.b, c.a});
                        });
                    } else {
                        fail("unknown slot timeline \"" + tl.key() + "\"");
                    }
                    timelines.push_back(std::move(timeline));
                }
            }
        }
        if (const Json* deform = member(a, "deform")) readDeform(*deform, timelines);
        if (const Json* drawOrder = member(a, "drawOrder")) {
            auto scope = key("drawOrder");
            Timeline timeline;
            timeline.type = TimelineType::DrawOrder;
            readKeys(*drawOrder, timeline, false, [&](const Json& k) {
                // Stays empty when the key has no "order", but is still stored, so that drawOrders
                // keeps one entry per key beside times.
                std::vector<int> order;
                if (const Json* names = member(k, "order")) {
                    auto inner = key("order");
                    array(*names, limits::kSlots);
                    // The right count, known names and no repeats together make the list a
                    // permutation of the slots. With 3 slots, the indices 2, 0, 1 pass, while 2,
                    // 0, 0 fails at the last entry. Without this a slot could be drawn twice or
                    // not at all.
                    if (names->size() != data_->slots.size()) fail("must list every slot once");
                    std::vector<bool> seen(data_->slots.size(), false);
                    for (size_t i = 0; i < names->size(); ++i) {
                        auto item = index(i);
                        std::string slotName = string((*names)[i], limits::kNameBytes);
                        int slot = data_->findSlot(slotName);
                        if (slot < 0) fail("unknown slot \"" + slotName + "\"");
                        if (seen[size_t(slot)]) fail("slot \"" + slotName + "\" listed twice");
                        seen[size_t(slot)] = true;
                        order.push_back(slot);
                    }
                }
                timeline.drawOrders.push_back(std::move(order));
            });
            timelines.push_back(std::move(timeline));
        }
        if (const Json* events = member(a, "events")) {
            auto scope = key("events");
            array(*events, limits::kKeys);
            Timeline timeline;
            timeline.type = TimelineType::Event;
            for (size_t i = 0; i < events->size(); ++i) {
                auto item = index(i);
                const Json& k = (*events)[i];
                object(k, 16);
                Event event;
                event.time = number(k, "time", 0.f);
                if (event.time < 0.f) fail("negative time");
                // Events don't go through readKeys() because several may fire at the same moment:
                // 0.5 followed by 0.5 is accepted, and only a step back in time is a fault.
                if (!timeline.events.empty() && event.time < timeline.events.back().time) {
                    auto inner = key("time");
                    fail("event keys must be in time order");
                }
                std::string eventName = name(k);
                int found = data_->findEvent(eventName);
                if (found < 0) {
                    auto inner = key("name");
                    fail("unknown event \"" + eventName + "\"");
                }
                const EventData& eventData = *data_->events[size_t(found)];
                // The pointer stays valid when the data is handed to the caller, because each
                // EventData has its own heap allocation and events are complete before animations
                // are read. It mustn't outlive the SkeletonData.
                event.data = &eventData;
                // A key overrides the event's values one by one; those it leaves out come from the
                // definition. With a default int of 5, a key giving only "float" still carries 5.
                event.intValue = int(integer(k, "int", eventData.intValue, INT32_MIN, INT32_MAX));
                event.floatValue = number(k, "float", eventData.floatValue);
                event.stringValue = string(k, "string", eventData.stringValue);
                timeline.events.push_back(std::move(event));
            }
            // An empty event list is valid and simply adds no timeline.
            if (!timeline.events.empty()) timelines.push_back(std::move(timeline));
        }
    }

    // Depends on the skins having been read before the animations; otherwise each non-empty name
    // would be refused.
    bool anySkinHas(int slot, const std::string& attachment) const {
        for (const auto& skin : data_->skins)
            if (skin->getAttachment(slot, attachment)) return true;
        return false;
    }

    // Walks skin, then slot, then attachment, and makes one timeline for each attachment. All
    // three must already exist.
    void readDeform(const Json& deform, std::vector<Timeline>& timelines) {
        auto scope = key("deform");
        object(deform, limits::kSkins);
        for (auto skinIt = deform.begin(); skinIt != deform.end(); ++skinIt) {
            auto skinScope = named(skinIt.key());
            // Searches by hand because findSkin() returns a pointer and the timeline stores an
            // index. Skin names are unique, so at most one matches.
            int skinIndex = -1;
            for (size_t i = 0; i < data_->skins.size(); ++i)
                if (data_->skins[i]->name() == skinIt.key()) skinIndex = int(i);
            if (skinIndex < 0) fail("unknown skin \"" + skinIt.key() + "\"");
            const Skin& skin = *data_->skins[size_t(skinIndex)];
            object(skinIt.value(), limits::kSlots);
            for (auto slotIt = skinIt.value().begin(); slotIt != skinIt.value().end(); ++slotIt) {
                auto slotScope = named(slotIt.key());
                int slot = data_->findSlot(slotIt.key());
                if (slot < 0) fail("unknown slot \"" + slotIt.key() + "\"");
                object(slotIt.value(), limits::kAttachmentsPerSkin);
                for (auto it = slotIt.value().begin(); it != slotIt.value().end(); ++it) {
                    auto attachmentScope = named(it.key());
                    // Looked up in the named skin alone; an attachment that exists only in the
                    // default skin must be listed under "default".
                    const Attachment* found = skin.getAttachment(slot, it.key());
                    if (!found) fail("unknown attachment \"" + it.key() + "\"");
                    // This test makes the static_cast below valid, as meshes and bounding boxes
                    // are the attachments built on VertexAttachment. A new deformable type has to
                    // be added here too.
                    if (found->type() != AttachmentType::Mesh && found->type() != AttachmentType::BoundingBox)
                        fail("only meshes and bounding boxes deform");
                    const auto* target = static_cast<const VertexAttachment*>(found);
                    Timeline timeline;
                    timeline.type = TimelineType::Deform;
                    timeline.target = slot;
                    timeline.skin = skinIndex;
                    timeline.attachmentKey = it.key();
                    // A plain pointer to an attachment held by the skin, which lives in the same
                    // SkeletonData as this timeline.
                    timeline.attachment = target;
                    const size_t length = size_t(target->deformLength());
                    readKeys(it.value(), timeline, true, [&](const Json& k) {
                        std::vector<float> offsets;
                        if (const Json* vertices = member(k, "vertices")) {
                            // The offset counts floats, not vertices, and may equal the length
                            // only if the list that follows is empty.
                            size_t start = size_t(integer(k, "offset", 0, 0, (long long)(length)));
                            auto inner = key("vertices");
                            std::vector<float> given = numbers(*vertices, length, scale_);
                            // An odd start would put x offsets where y belongs.
                            if (start % 2 != 0) fail("offset must be even");
                            if (start + given.size() > length) fail("more offsets than the attachment has vertices");
                            // Keys may give just the changed stretch; the rest is filled with 0.
                            // With length 8, offset 4 and vertices [1, 2] at load scale 1, the
                            // result is 0, 0, 0, 0, 1, 2, 0, 0. Stored offsets are thus either
                            // full length or empty.
                            offsets.assign(length, 0.f);
                            std::copy(given.begin(), given.end(), offsets.begin() + long(start));
                        }
                        // A key without "vertices" stores an empty list, not zeros, which keeps
                        // deforms parallel to times.
                        timeline.deforms.push_back(std::move(offsets));
                    });
                    timelines.push_back(std::move(timeline));
                }
            }
        }
    }

    // Not owned, and may be null; it is only passed on when attachments are bound to their
    // regions.
    const Atlas* atlas_;
    float scale_;
    // The place of the value now being read, changed only through Scope. It is empty at the top
    // level, where fail() writes "document" instead.
    std::string path_;
    std::unique_ptr<SkeletonData> data_;
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonJson::parse(std::string_view text, std::string_view fileName, const Atlas* atlas,
                                                  float scale) {
    if (text.empty()) {
        engine::Log::error("skeleton ", fileName, ": empty file");
        return nullptr;
    }
    // Checked before parsing, since the document built from the text takes memory of its own.
    if (text.size() > limits::kFileBytes) {
        engine::Log::error("skeleton ", fileName, ": file too large");
        return nullptr;
    }
    Json root;
    try {
        // Parsed in full before any section is read, so a syntax error near the end of the file is
        // reported ahead of a bad value near the start.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Must stand before the general handler, because parse_error derives from Json::exception
        // and would be caught there without its byte position.
        engine::Log::error("skeleton ", fileName, ": byte ", e.byte, ": not valid JSON");
        return nullptr;
    } catch (const Json::exception& e) {
        // Takes the library's other errors, such as a number too large even for a double, like
        // 1e999.
        engine::Log::error("skeleton ", fileName, ": not valid JSON (", e.what(), ")");
        return nullptr;
    }
    try {
        // The reader is a temporary, so when a fault is thrown it is destroyed during unwinding
        // together with the data built so far.
        return JsonReader(atlas, scale).read(root);
    } catch (const LoadFault& f) {
        engine::Log::error("skeleton ", fileName, ": ", f.where, ": ", f.message);
    } catch (const std::exception& e) {
        // Catches what the reader doesn't raise itself, such as a failed allocation or an error
        // from the JSON library, so that it also ends as a log line and null.
        engine::Log::error("skeleton ", fileName, ": ", e.what());
    }
    return nullptr;
}

std::unique_ptr<SkeletonData> SkeletonJson::load(const std::string& fileName, const Atlas* atlas, float scale) {
    std::string text = engine::FileUtils::getInstance().getStringFromFile(fileName);
    // A missing file and an empty one look alike here, hence the joint message. Returning at once
    // keeps parse() from logging a second line for the same failure.
    if (text.empty()) {
        engine::Log::error("skeleton ", fileName, ": missing or empty");
        return nullptr;
    }
    return parse(text, fileName, atlas, scale);
}

}  // namespace skeleton
