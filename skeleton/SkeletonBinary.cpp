/*
 * Turns a SkeletonData into a compact byte stream and builds one back from such bytes, checking
 * the input as it goes. Writing walks the finished data once and appends to a single buffer;
 * reading moves one cursor forward through the same sections: header, bones, slots, events, skins,
 * animations. That order matters, because later sections refer to earlier ones by index and the
 * reader checks each index against lists already filled. A fault while reading is thrown as a
 * LoadFault naming a byte position, and parse() turns it into a log line and a null result.
 */
#include "skeleton/SkeletonBinary.h"

#include <cmath>
#include <cstring>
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

// --- writing ---------------------------------------------------------------------------------

class Writer {
public:
    std::vector<uint8_t> bytes;

    void u8(uint8_t v) { bytes.push_back(v); }
    // Low byte first whatever the host's own byte order: 0x01020304 becomes 04 03 02 01.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    }
    // Seven bits per byte, lowest group first, with the top bit set on every byte but the last.
    // 300 becomes AC 02: the low seven bits 0x2C with the top bit set, then 300 >> 7 = 2. Values
    // below 128 take one byte.
    void varint(uint32_t v) {
        while (v >= 0x80) {
            bytes.push_back(uint8_t(v | 0x80));
            v >>= 7;
        }
        bytes.push_back(uint8_t(v));
    }
    // Moves the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast of -1 would take five varint bytes.
    void zigzag(int32_t v) { varint((uint32_t(v) << 1) ^ uint32_t(v >> 31)); }
    // Copies the bit pattern, so a float survives unchanged. NaN and infinity are written too, but
    // Reader::f32() refuses them.
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    // The length comes first and no terminator follows, so a string may hold zero bytes.
    void string(const std::string& s) {
        varint(uint32_t(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
    }
    void colour(const engine::Color4F& c) {
        // Clamps, then rounds to one byte per channel, which loses precision: 0.5 gives 127.5, is
        // stored as 128 and reads back as about 0.502. fmax returns its other argument for NaN, so
        // a NaN channel is stored as 0.
        for (float v : {c.r, c.g, c.b, c.a}) u8(uint8_t(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)));
    }
    // Takes one byte, or 17 for a Bezier. Control values held by other curve types are dropped.
    void curve(const Curve& c) {
        u8(uint8_t(c.type));
        if (c.type == CurveType::Bezier) {
            f32(c.cx1);
            f32(c.cy1);
            f32(c.cx2);
            f32(c.cy2);
        }
    }
    // The vertex count is not part of this block: the caller must write it first, since the reader
    // needs it to know where the block ends.
    void vertices(const VertexAttachment& va) {
        u8(va.isWeighted() ? 1 : 0);
        if (!va.isWeighted()) {
            for (float v : va.vertices) f32(v);
            return;
        }
        // b walks bones, which holds for each vertex an influence count and then that many bone
        // indices; v counts influences across all vertices, three floats each. With bones {2, 0,
        // 3, 1, 5} the first vertex uses bones 0 and 3 with floats 0 to 5, the second uses bone 5
        // with floats 6 to 8.
        size_t b = 0, v = 0;
        for (int i = 0; i < va.vertexCount(); ++i) {
            int n = va.bones[b++];
            varint(uint32_t(n));
            for (int k = 0; k < n; ++k, ++b, ++v) {
                varint(uint32_t(va.bones[b]));
                f32(va.vertices[v * 3]);
                f32(va.vertices[v * 3 + 1]);
                f32(va.vertices[v * 3 + 2]);
            }
        }
    }
};

// --- reading ---------------------------------------------------------------------------------

class Reader {
public:
    // The bytes are borrowed and must stay alive until read() returns. The scale is applied to
    // lengths and positions only, not to angles, scale factors, weights or texture coordinates.
    Reader(const uint8_t* bytes, size_t size, const Atlas* atlas, float scale)
        : p_(bytes), size_(size), atlas_(atlas), scale_(scale) {}

    // Good for one call per Reader: the result is moved out of data_ at the end. If a step throws,
    // data_ still owns the half-built skeleton and frees it with the Reader.
    std::unique_ptr<SkeletonData> read() {
        data_ = std::make_unique<SkeletonData>();
        // Eight bytes cover the magic and the version, so the comparison cannot run past the end
        // of a tiny buffer.
        if (size_ < 8 || std::memcmp(p_, SkeletonBinary::kMagic, 4) != 0) fail("not a binary skeleton (bad magic)");
        at_ = 4;
        uint32_t version = u32();
        if (version != SkeletonBinary::kVersion) {
            // Steps back over the version just read so that the message points at byte 4, where it
            // starts, and not at byte 8. The other readers rewind before fail() for the same
            // reason.
            at_ = 4;
            fail("unsupported version " + std::to_string(version));
        }
        data_->x = f32() * scale_;
        data_->y = f32() * scale_;
        data_->width = f32() * scale_;
        data_->height = f32() * scale_;
        data_->name = string(limits::kStringBytes);
        readBones();
        readSlots();
        readEvents();
        readSkins();
        readAnimations();
        // Leftover bytes mean that the writer and the reader disagree about the layout, even if
        // each section happened to parse.
        if (at_ != size_) fail("unexpected bytes after the last section");
        // Has to wait until the skins are in: slots are read earlier, with their attachment names
        // still unresolved. A fault found here is reported at the end of the file.
        checked([&] { DataChecks::checkSetupAttachments(*data_); });
        // data_ is a member, so it is not moved implicitly on return, and a unique_ptr cannot be
        // copied.
        return std::move(data_);
    }

private:
    // Reports at_ as it stands, so callers set it to the start of the offending item first. Being
    // noreturn, it also lets value-returning functions end with a call to it.
    [[noreturn]] void fail(std::string message) const {
        throw LoadFault{"byte " + std::to_string(at_), std::move(message)};
    }
    // Runs a check and replaces the location in any LoadFault it throws with a byte position. The
    // fault is caught by reference, so the bare throw passes on the changed object; other
    // exceptions go through untouched.
    template <class F>
    void checked(F&& check, size_t where) {
        try {
            check();
        } catch (LoadFault& f) {
            f.where = "byte " + std::to_string(where);
            throw;
        }
    }
    // Uses the cursor as it is at the time of the call, before the check runs.
    template <class F>
    void checked(F&& check) { checked(std::forward<F>(check), at_); }

    // at_ never passes size_, so the subtraction cannot wrap, whereas at_ + n could for a huge n.
    void need(size_t n) {
        if (size_ - at_ < n) fail("file cut short");
    }
    uint8_t u8() {
        need(1);
        return p_[at_++];
    }
    uint32_t u32() {
        need(4);
        uint32_t v = uint32_t(p_[at_]) | uint32_t(p_[at_ + 1]) << 8 | uint32_t(p_[at_ + 2]) << 16 | uint32_t(p_[at_ + 3]) << 24;
        at_ += 4;
        return v;
    }
    // Accepts at most five bytes. Four bytes carry 28 bits, so the fifth may use only its low
    // four; anything in its upper half, the continuation bit included, would go beyond 32 bits and
    // is refused.
    uint32_t varint() {
        size_t start = at_;
        uint32_t v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            uint8_t b = u8();
            if (shift == 28 && (b & 0xf0)) {
                at_ = start;
                fail("varint too large");
            }
            v |= uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        at_ = start;
        fail("varint too long");
    }
    // ~(v & 1) + 1 is 0 for even values and all ones for odd ones, which flips the bits back for
    // negatives. 3 gives 1 ^ 0xFFFFFFFF = -2.
    int32_t zigzag() {
        uint32_t v = varint();
        return int32_t((v >> 1) ^ (~(v & 1) + 1));
    }
    // Refuses NaN and infinity at the source, so the range tests on raw values further on need not
    // allow for them.
    float f32() {
        size_t start = at_;
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, 4);
        if (!std::isfinite(v)) {
            at_ = start;
            fail("number is not finite");
        }
        return v;
    }
    // A count that fits its limit and the bytes left (each item takes at least `minBytes`).
    size_t count(size_t limit, size_t minBytes, const char* what) {
        size_t start = at_;
        uint32_t n = varint();
        if (n > limit) {
            at_ = start;
            fail(std::string("too many ") + what + " (" + std::to_string(n) + ", at most " + std::to_string(limit) + ")");
        }
        // Stops a forged or damaged count before any loop or allocation depends on it. Dividing
        // avoids the overflow that n * minBytes could have: with 100 bytes left and 36 per bone,
        // 100 / 36 = 2, so a count of 3 is refused. minBytes is a lower bound; the reads
        // themselves still check for the end.
        if (minBytes > 0 && size_t(n) > (size_ - at_) / minBytes) {
            at_ = start;
            fail(std::string("count of ") + what + " exceeds the file");
        }
        return n;
    }
    // May return an empty string, and does not check the text encoding. Use name() where something
    // must be there.
    std::string string(size_t limit) {
        size_t n = count(limit, 1, "string bytes");
        need(n);
        std::string s(reinterpret_cast<const char*>(p_ + at_), n);
        at_ += n;
        return s;
    }
    std::string name() {
        size_t start = at_;
        std::string s = string(limits::kNameBytes);
        if (s.empty()) {
            at_ = start;
            fail("empty name");
        }
        return s;
    }
    // Returns an index in [0, size), so callers can use it without a further test. When the list
    // is empty, every value fails.
    int ref(size_t size, const char* what) {
        size_t start = at_;
        uint32_t v = varint();
        if (v >= size) {
            at_ = start;
            fail(std::string(what) + " index " + std::to_string(v) + " out of range");
        }
        return int(v);
    }
    // The inverse of Writer::colour: 255 becomes exactly 1 and 0 becomes 0, so a colour that has
    // been through the file once no longer changes.
    engine::Color4F colour() {
        need(4);
        engine::Color4F c{p_[at_] / 255.f, p_[at_ + 1] / 255.f, p_[at_ + 2] / 255.f, p_[at_ + 3] / 255.f};
        at_ += 4;
        return c;
    }
    Curve curve() {
        size_t start = at_;
        Curve c;
        uint8_t type = u8();
        if (type > 2) {
            at_ = start;
            fail("unknown curve type");
        }
        c.type = CurveType(type);
        if (c.type == CurveType::Bezier) {
            c.cx1 = f32();
            c.cy1 = f32();
            c.cx2 = f32();
            c.cy2 = f32();
            // Only the x values are limited; cy1 and cy2 may be any finite number, so a curve can
            // overshoot.
            if (c.cx1 < 0.f || c.cx1 > 1.f || c.cx2 < 0.f || c.cx2 > 1.f) {
                at_ = start;
                fail("curve x control values must lie in [0, 1]");
            }
        }
        return c;
    }
    // Checks the raw byte before the cast, so no value outside the enum gets into a switch. The
    // caller passes the highest valid value and must raise it when the enum grows.
    template <class E>
    E enumeration(uint8_t last, const char* what) {
        size_t start = at_;
        uint8_t v = u8();
        if (v > last) {
            at_ = start;
            fail(std::string("unknown ") + what);
        }
        return E(v);
    }

    void readBones() {
        // 36 is the smallest bone: two bytes of name, one of parent, eight floats and one byte of
        // inherit.
        size_t n = count(limits::kBones, 36, "bones");
        if (n == 0) fail("a skeleton needs at least one bone");
        std::set<std::string> names;
        for (size_t i = 0; i < n; ++i) {
            BoneData bone;
            bone.index = int(i);
            size_t nameAt = at_;
            bone.name = name();
            if (!names.insert(bone.name).second) {
                at_ = nameAt;
                fail("duplicate bone \"" + bone.name + "\"");
            }
            size_t parentAt = at_;
            // Stored as the parent's index plus one, with 0 for none. For bone 2 this test lets 0,
            // 1 and 2 through, meaning none, bone 0 and bone 1. A parent therefore has a lower
            // index than its child, so cycles cannot occur and one forward pass meets parents
            // first.
            uint32_t parent = varint();
            if (parent > i) {
                at_ = parentAt;
                fail("bone \"" + bone.name + "\": parent " + std::to_string(parent - 1) +
                     " must come before its child (a cycle or wrong order)");
            }
            // Holds the skeleton to exactly one root, at index 0: the first bone must have no
            // parent and all later ones must have one.
            if ((parent == 0) != (i == 0)) {
                at_ = parentAt;
                fail(i == 0 ? "the first bone is the root and has no parent" : "only the first bone is a root");
            }
            bone.parent = int(parent) - 1;
            bone.length = f32() * scale_;
            bone.x = f32() * scale_;
            bone.y = f32() * scale_;
            bone.rotation = f32();
            bone.scaleX = f32();
            bone.scaleY = f32();
            bone.shearX = f32();
            bone.shearY = f32();
            bone.inherit = enumeration<Inherit>(3, "inherit");
            data_->bones.push_back(std::move(bone));
        }
    }

    void readSlots() {
        size_t n = count(limits::kSlots, 8, "slots");
        std::set<std::string> names;
        for (size_t i = 0; i < n; ++i) {
            SlotData slot;
            slot.index = int(i);
            size_t nameAt = at_;
            slot.name = name();
            if (!names.insert(slot.name).second) {
                at_ = nameAt;
                fail("duplicate slot \"" + slot.name + "\"");
            }
            slot.bone = ref(data_->bones.size(), "bone");
            slot.color = colour();
            // May be empty. The skins are not read yet, so the name is kept as text and cannot be
            // resolved here.
            slot.attachmentName = string(limits::kNameBytes);
            slot.blendMode = enumeration<BlendMode>(3, "blend mode");
            data_->slots.push_back(std::move(slot));
        }
    }

    void readEvents() {
        size_t n = count(limits::kEvents, 7, "events");
        std::set<std::string> names;
        for (size_t i = 0; i < n; ++i) {
            // Each event has its own heap object, so its address stays the same while the list
            // grows; the keys of event timelines keep pointers to it.
            auto event = std::make_unique<EventData>();
            size_t nameAt = at_;
            event->name = name();
            if (!names.insert(event->name).second) {
                at_ = nameAt;
                fail("duplicate event \"" + event->name + "\"");
            }
            event->intValue = zigzag();
            event->floatValue = f32();
            event->stringValue = string(limits::kStringBytes);
            data_->events.push_back(std::move(event));
        }
    }

    // Fills the layout that Writer::vertices walks. The caller has read n and passes it in;
    // worldVerticesLength counts floats, two per vertex.
    void readVertices(VertexAttachment& va, size_t n) {
        bool weighted = enumeration<uint8_t>(1, "vertex kind") == 1;
        va.worldVerticesLength = int(n * 2);
        if (!weighted) {
            need(n * 8);
            for (size_t i = 0; i < n * 2; ++i) va.vertices.push_back(f32() * scale_);
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            size_t influencesAt = at_;
            // 13 bytes is the least an influence takes: one for the bone index and 12 for x, y and
            // weight.
            size_t influences = count(limits::kInfluences, 13, "influences");
            if (influences == 0) {
                at_ = influencesAt;
                fail("a weighted vertex needs at least one influence");
            }
            va.bones.push_back(int(influences));
            for (size_t k = 0; k < influences; ++k) {
                va.bones.push_back(ref(data_->bones.size(), "bone"));
                va.vertices.push_back(f32() * scale_);
                va.vertices.push_back(f32() * scale_);
                // The weight is a proportion, not a length, so it is left unscaled, unlike the x
                // and y before it.
                va.vertices.push_back(f32());
            }
        }
    }

    std::unique_ptr<Attachment> readAttachment(const std::string& attachmentName) {
        auto type = enumeration<AttachmentType>(3, "attachment type");
        // Taken after the type byte, so a fault that concerns the whole attachment points at its
        // first field.
        size_t start = at_;
        switch (type) {
            case AttachmentType::Region: {
                auto region = std::make_unique<RegionAttachment>(attachmentName);
                region->path = string(limits::kNameBytes);
                region->x = f32() * scale_;
                region->y = f32() * scale_;
                region->rotation = f32();
                region->scaleX = f32();
                region->scaleY = f32();
                region->width = f32() * scale_;
                region->height = f32() * scale_;
                region->color = colour();
                // Tests the scaled size, so a scale of 0 or below fails every region. The negated
                // form also catches NaN, for which any comparison is false.
                if (!(region->width > 0.f) || !(region->height > 0.f)) {
                    at_ = start;
                    fail("a region needs a width and a height above 0");
                }
                return region;
            }
            case AttachmentType::Mesh: {
                auto mesh = std::make_unique<MeshAttachment>(attachmentName);
                mesh->path = string(limits::kNameBytes);
                mesh->color = colour();
                mesh->width = f32() * scale_;
                mesh->height = f32() * scale_;
                // Eight bytes is the cost of an unweighted vertex. Weighted ones take more, and
                // the texture coordinates that follow get their own need() check.
                size_t n = count(limits::kVertices, 8, "vertices");
                readVertices(*mesh, n);
                need(n * 8);
                for (size_t i = 0; i < n * 2; ++i) mesh->regionUVs.push_back(f32());
                size_t indices = count(limits::kTriangleIndices, 1, "triangle indices");
                // ref() keeps every index below n, so no triangle can point outside the mesh. The
                // cast to uint16_t relies on limits::kVertices being at most 65536.
                for (size_t i = 0; i < indices; ++i) mesh->triangles.push_back(uint16_t(ref(n, "vertex")));
                size_t hullAt = at_;
                uint32_t hull = varint();
                // Counted in vertices in the file but in floats in memory, so a hull of 4 is kept
                // as 8. The lower limit also refuses a mesh of fewer than three vertices.
                if (hull < 3 || hull > n) {
                    at_ = hullAt;
                    fail("hull out of range");
                }
                mesh->hullLength = int(hull * 2);
                // Passes start because the cursor is already past the mesh by now.
                checked([&] { DataChecks::checkVertexAttachment(*mesh, int(data_->bones.size())); }, start);
                return mesh;
            }
            case AttachmentType::BoundingBox: {
                auto box = std::make_unique<BoundingBoxAttachment>(attachmentName);
                size_t n = count(limits::kVertices, 8, "vertices");
                readVertices(*box, n);
                checked([&] { DataChecks::checkVertexAttachment(*box, int(data_->bones.size())); }, start);
                return box;
            }
            case AttachmentType::Point: {
                auto point = std::make_unique<PointAttachment>(attachmentName);
                point->x = f32() * scale_;
                point->y = f32() * scale_;
                point->rotation = f32();
                return point;
            }
        }
        // Reached only by a value that matches no case, since each case returns.
        fail("unknown attachment type");
    }

    void readSkins() {
        size_t n = count(limits::kSkins, 2, "skins");
        for (size_t i = 0; i < n; ++i) {
            size_t nameAt = at_;
            std::string skinName = name();
            // Finds duplicates among the skins added so far, which works because each skin joins
            // the list at the end of its pass.
            if (data_->findSkin(skinName)) {
                at_ = nameAt;
                fail("duplicate skin \"" + skinName + "\"");
            }
            auto skin = std::make_unique<Skin>(skinName);
            size_t attachments = count(limits::kAttachmentsPerSkin, 4, "attachments");
            for (size_t k = 0; k < attachments; ++k) {
                int slot = ref(data_->slots.size(), "slot");
                size_t attachmentAt = at_;
                std::string attachmentName = name();
                // The pair of slot and name must be unique within a skin; the same name on another
                // slot is fine. Without this test a repeated pair would go to setAttachment twice.
                if (skin->getAttachment(slot, attachmentName)) {
                    at_ = attachmentAt;
                    fail("duplicate attachment \"" + attachmentName + "\"");
                }
                auto attachment = readAttachment(attachmentName);
                // Done while this function still owns the attachment, before it is moved into the
                // skin. The fault is reported at the attachment's name.
                checked([&] { DataChecks::bindRegion(*attachment, atlas_); }, attachmentAt);
                skin->setAttachment(slot, attachmentName, std::move(attachment));
            }
            // The raw pointer stays valid after the move on the next line, as moving a unique_ptr
            // hands over ownership without moving the Skin.
            if (skin->name() == "default") data_->setDefaultSkin(skin.get());
            data_->skins.push_back(std::move(skin));
        }
    }

    // Used for key times and animation lengths. It looks at one value only, so the order of keys
    // is not tested here.
    float time() {
        size_t start = at_;
        float t = f32();
        if (t < 0.f) {
            at_ = start;
            fail("negative time");
        }
        return t;
    }

    void readAnimations() {
        size_t n = count(limits::kAnimations, 6, "animations");
        std::set<std::string> names;
        for (size_t i = 0; i < n; ++i) {
            size_t nameAt = at_;
            std::string animationName = name();
            if (!names.insert(animationName).second) {
                at_ = nameAt;
                fail("duplicate animation \"" + animationName + "\"");
            }
            float duration = time();
            // Two bytes is the smallest timeline: a draw order with its type and a key count of 0.
            size_t timelineCount = count(limits::kTimelines, 2, "timelines");
            std::vector<Timeline> timelines;
            for (size_t t = 0; t < timelineCount; ++t) {
                size_t start = at_;
                timelines.push_back(readTimeline());
                checked([&] { DataChecks::checkTimeline(timelines.back()); }, start);
            }
            data_->animations.emplace_back(animationName, std::move(timelines), duration);
        }
    }

    Timeline readTimeline() {
        Timeline timeline;
        // Event serves as the highest valid type, so a type added after it is refused until this
        // bound changes.
        timeline.type = enumeration<TimelineType>(uint8_t(TimelineType::Event), "timeline type");
        switch (timeline.type) {
            case TimelineType::Rotate:
            case TimelineType::Translate:
            case TimelineType::Scale:
            case TimelineType::Shear: {
                timeline.target = ref(data_->bones.size(), "bone");
                int stride = Timeline::valueStride(timeline.type);
                // Translation keys are distances and follow the load scale; rotation, scale and
                // shear keys do not.
                float factor = timeline.type == TimelineType::Translate ? scale_ : 1.f;
                // A key is a four-byte time, four bytes per value and at least one byte of curve:
                // 13 bytes for a stride of 2.
                size_t keys = count(limits::kKeys, 5 + 4 * size_t(stride), "keys");
                for (size_t k = 0; k < keys; ++k) {
                    timeline.times.push_back(time());
                    for (int c = 0; c < stride; ++c) timeline.values.push_back(f32() * factor);
                    timeline.curves.push_back(curve());
                }
                break;
            }
            case TimelineType::Attachment: {
                timeline.target = ref(data_->slots.size(), "slot");
                size_t keys = count(limits::kKeys, 5, "keys");
                for (size_t k = 0; k < keys; ++k) {
                    timeline.times.push_back(time());
                    size_t nameAt = at_;
                    std::string attachment = string(limits::kNameBytes);
                    // One skin having the attachment is enough, because the skin worn during
                    // playback is not known at load time. An empty name passes without a lookup.
                    // These keys carry no curve.
                    if (!attachment.empty() && !anySkinHas(timeline.target, attachment)) {
                        at_ = nameAt;
                        fail("attachment \"" + attachment + "\" is in no skin");
                    }
                    timeline.attachmentNames.push_back(std::move(attachment));
                }
                break;
            }
            case TimelineType::Color: {
                timeline.target = ref(data_->slots.size(), "slot");
                size_t keys = count(limits::kKeys, 9, "keys");
                for (size_t k = 0; k < keys; ++k) {
                    timeline.times.push_back(time());
                    engine::Color4F c = colour();
                    timeline.values.insert(timeline.values.end(), {c.r, c.g, c.b, c.a});
                    timeline.curves.push_back(curve());
                }
                break;
            }
            case TimelineType::Deform: {
                timeline.skin = ref(data_->skins.size(), "skin");
                timeline.target = ref(data_->slots.size(), "slot");
                size_t nameAt = at_;
                timeline.attachmentKey = name();
                // Works only because the skins are read before the animations. The timeline keeps
                // a plain pointer to the attachment, which the skin owns, so it is valid only
                // while that skin keeps it.
                const Attachment* found = data_->skins[size_t(timeline.skin)]->getAttachment(timeline.target, timeline.attachmentKey);
                if (!found) {
                    at_ = nameAt;
                    fail("unknown attachment \"" + timeline.attachmentKey + "\"");
                }
                // Makes the static_cast below valid: of the attachment types, these two are the
                // ones read as a VertexAttachment.
                if (found->type() != AttachmentType::Mesh && found->type() != AttachmentType::BoundingBox) {
                    at_ = nameAt;
                    fail("only meshes and bounding boxes deform");
                }
                timeline.attachment = static_cast<const VertexAttachment*>(found);
                const size_t length = size_t(timeline.attachment->deformLength());
                size_t keys = count(limits::kKeys, 6, "keys");
                for (size_t k = 0; k < keys; ++k) {
                    timeline.times.push_back(time());
                    size_t floatsAt = at_;
                    size_t floats = count(length, 4, "deform values");
                    // A key is either empty or complete. For a length of 8, counts of 0 and 8 pass
                    // and 5 fails, so code using a non-empty key can index it over the whole
                    // length.
                    if (floats != 0 && floats != length) {
                        at_ = floatsAt;
                        fail("a deform key holds 0 or " + std::to_string(length) + " values");
                    }
                    std::vector<float> offsets;
                    for (size_t f = 0; f < floats; ++f) offsets.push_back(f32() * scale_);
                    timeline.deforms.push_back(std::move(offsets));
                    timeline.curves.push_back(curve());
                }
                break;
            }
            case TimelineType::DrawOrder: {
                size_t keys = count(limits::kKeys, 5, "keys");
                for (size_t k = 0; k < keys; ++k) {
                    timeline.times.push_back(time());
                    size_t orderAt = at_;
                    size_t n = count(limits::kSlots, 1, "draw order entries");
                    // The full count together with the test for repeats proves a permutation. With
                    // three slots, 2 0 1 passes, 2 0 2 fails at its third entry and 2 0 fails on
                    // the count. An empty order is also accepted.
                    if (n != 0 && n != data_->slots.size()) {
                        at_ = orderAt;
                        fail("a draw order lists every slot once");
                    }
                    std::vector<int> order;
                    std::vector<bool> seen(data_->slots.size(), false);
                    for (size_t s = 0; s < n; ++s) {
                        size_t slotAt = at_;
                        int slot = ref(data_->slots.size(), "slot");
                        if (seen[size_t(slot)]) {
                            at_ = slotAt;
                            fail("slot listed twice in a draw order");
                        }
                        seen[size_t(slot)] = true;
                        order.push_back(slot);
                    }
                    timeline.drawOrders.push_back(std::move(order));
                }
                break;
            }
            case TimelineType::Event: {
                size_t keys = count(limits::kKeys, 11, "keys");
                for (size_t k = 0; k < keys; ++k) {
                    Event event;
                    event.time = time();
                    // If the skeleton has no events, ref() throws before the list is indexed.
                    const EventData& eventData = *data_->events[size_t(ref(data_->events.size(), "event"))];
                    event.data = &eventData;
                    event.intValue = zigzag();
                    event.floatValue = f32();
                    bool hasString = enumeration<uint8_t>(1, "string flag") == 1;
                    // With the flag at 0 no string bytes follow and the key takes a copy of the
                    // event's default text. The integer and float are stored in every key.
                    event.stringValue = hasString ? string(limits::kStringBytes) : eventData.stringValue;
                    timeline.events.push_back(std::move(event));
                }
                break;
            }
        }
        return timeline;
    }

    bool anySkinHas(int slot, const std::string& attachment) const {
        for (const auto& skin : data_->skins)
            if (skin->getAttachment(slot, attachment)) return true;
        return false;
    }

    const uint8_t* p_;
    size_t size_;
    // Next byte to read, never beyond size_. Reads advance it only after a length check; otherwise
    // it moves back only to mark a fault.
    size_t at_ = 0;
    const Atlas* atlas_;
    float scale_;
    std::unique_ptr<SkeletonData> data_;
};

// Maps an index outside the skin list to 0, so that a deform timeline without a usable skin index
// is written against the first skin.
int skinIndex(const SkeletonData& data, int skin) { return skin < 0 || size_t(skin) >= data.skins.size() ? 0 : skin; }

}  // namespace

// Mirrors Reader field by field, with no tags in the stream to resynchronise on, so a change in
// order or width must be made on both sides. Nothing is validated here. Lengths go out as held:
// data parsed at scale 2, written and parsed at scale 2 again ends up four times its first size.
std::vector<uint8_t> SkeletonBinary::write(const SkeletonData& data) {
    Writer w;
    for (char c : kMagic) w.u8(uint8_t(c));
    w.u32(kVersion);
    w.f32(data.x);
    w.f32(data.y);
    w.f32(data.width);
    w.f32(data.height);
    w.string(data.name);

    w.varint(uint32_t(data.bones.size()));
    for (const BoneData& bone : data.bones) {
        w.string(bone.name);
        // Shifts by one so that the root's -1 fits an unsigned varint as 0.
        w.varint(uint32_t(bone.parent + 1));
        for (float v : {bone.length, bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY, bone.shearX, bone.shearY})
            w.f32(v);
        w.u8(uint8_t(bone.inherit));
    }
    w.varint(uint32_t(data.slots.size()));
    for (const SlotData& slot : data.slots) {
        w.string(slot.name);
        w.varint(uint32_t(slot.bone));
        w.colour(slot.color);
        w.string(slot.attachmentName);
        w.u8(uint8_t(slot.blendMode));
    }
    w.varint(uint32_t(data.events.size()));
    for (const auto& event : data.events) {
        w.string(event->name);
        w.zigzag(event->intValue);
        w.f32(event->floatValue);
        w.string(event->stringValue);
    }
    w.varint(uint32_t(data.skins.size()));
    for (const auto& skin : data.skins) {
        w.string(skin->name());
        w.varint(uint32_t(skin->entries().size()));
        for (const Skin::Entry& entry : skin->entries()) {
            w.varint(uint32_t(entry.slot));
            // The key is the only name stored for an attachment; on reading it becomes both the
            // skin's key and the attachment's own name.
            w.string(entry.key);
            const Attachment& a = *entry.attachment;
            w.u8(uint8_t(a.type()));
            switch (a.type()) {
                case AttachmentType::Region: {
                    const auto& r = static_cast<const RegionAttachment&>(a);
                    w.string(r.path);
                    for (float v : {r.x, r.y, r.rotation, r.scaleX, r.scaleY, r.width, r.height}) w.f32(v);
                    w.colour(r.color);
                    break;
                }
                case AttachmentType::Mesh: {
                    const auto& m = static_cast<const MeshAttachment&>(a);
                    w.string(m.path);
                    w.colour(m.color);
                    w.f32(m.width);
                    w.f32(m.height);
                    w.varint(uint32_t(m.vertexCount()));
                    w.vertices(m);
                    // No count goes with these: the reader expects exactly two floats per vertex,
                    // so regionUVs must have that size.
                    for (float v : m.regionUVs) w.f32(v);
                    w.varint(uint32_t(m.triangles.size()));
                    for (uint16_t index : m.triangles) w.varint(index);
                    // Back from floats to vertices, the unit the reader expects.
                    w.varint(uint32_t(m.hullLength / 2));
                    break;
                }
                case AttachmentType::BoundingBox: {
                    const auto& b = static_cast<const BoundingBoxAttachment&>(a);
                    w.varint(uint32_t(b.vertexCount()));
                    w.vertices(b);
                    break;
                }
                case AttachmentType::Point: {
                    const auto& p = static_cast<const PointAttachment&>(a);
                    w.f32(p.x);
                    w.f32(p.y);
                    w.f32(p.rotation);
                    break;
                }
            }
        }
    }
    w.varint(uint32_t(data.animations.size()));
    for (const Animation& animation : data.animations) {
        w.string(animation.name());
        w.f32(animation.duration());
        w.varint(uint32_t(animation.timelines().size()));
        for (const Timeline& t : animation.timelines()) {
            w.u8(uint8_t(t.type));
            switch (t.type) {
                case TimelineType::Rotate:
                case TimelineType::Translate:
                case TimelineType::Scale:
                case TimelineType::Shear: {
                    w.varint(uint32_t(t.target));
                    int stride = Timeline::valueStride(t.type);
                    w.varint(uint32_t(t.times.size()));
                    for (size_t k = 0; k < t.times.size(); ++k) {
                        w.f32(t.times[k]);
                        // Values lie flat, key after key: with a stride of 2, key 3 is at
                        // positions 6 and 7. times, values and curves must agree in length, since
                        // times alone sets the number of keys.
                        for (int c = 0; c < stride; ++c) w.f32(t.values[k * size_t(stride) + size_t(c)]);
                        w.curve(t.curves[k]);
                    }
                    break;
                }
                case TimelineType::Attachment:
                    w.varint(uint32_t(t.target));
                    w.varint(uint32_t(t.times.size()));
                    for (size_t k = 0; k < t.times.size(); ++k) {
                        w.f32(t.times[k]);
                        w.string(t.attachmentNames[k]);
                    }
                    break;
                case TimelineType::Color:
                    w.varint(uint32_t(t.target));
                    w.varint(uint32_t(t.times.size()));
                    for (size_t k = 0; k < t.times.size(); ++k) {
                        w.f32(t.times[k]);
                        // Colour keys are rounded to bytes like other colours, unlike the full
                        // floats of the other timelines.
                        w.colour({t.values[k * 4], t.values[k * 4 + 1], t.values[k * 4 + 2], t.values[k * 4 + 3]});
                        w.curve(t.curves[k]);
                    }
                    break;
                case TimelineType::Deform:
                    w.varint(uint32_t(skinIndex(data, t.skin)));
                    w.varint(uint32_t(t.target));
                    // The attachment pointer cannot be stored, so the reader finds it again from
                    // skin, slot and this key.
                    w.string(t.attachmentKey);
                    w.varint(uint32_t(t.times.size()));
                    for (size_t k = 0; k < t.times.size(); ++k) {
                        w.f32(t.times[k]);
                        w.varint(uint32_t(t.deforms[k].size()));
                        for (float v : t.deforms[k]) w.f32(v);
                        w.curve(t.curves[k]);
                    }
                    break;
                case TimelineType::DrawOrder:
                    w.varint(uint32_t(t.times.size()));
                    for (size_t k = 0; k < t.times.size(); ++k) {
                        w.f32(t.times[k]);
                        w.varint(uint32_t(t.drawOrders[k].size()));
                        for (int slot : t.drawOrders[k]) w.varint(uint32_t(slot));
                    }
                    break;
                case TimelineType::Event:
                    // Event timelines take their count from events, where each entry carries its
                    // own time, and not from times as the others do.
                    w.varint(uint32_t(t.events.size()));
                    for (const Event& e : t.events) {
                        w.f32(e.time);
                        // The pointer to the event becomes an index looked up by name, so the
                        // event must belong to this same data and its name must be unique there.
                        w.varint(uint32_t(data.findEvent(e.data->name)));
                        w.zigzag(e.intValue);
                        w.f32(e.floatValue);
                        // The text is stored only when it differs from the event's default.
                        // Matching text costs one flag byte and is filled in again on reading.
                        bool differs = e.stringValue != e.data->stringValue;
                        w.u8(differs ? 1 : 0);
                        if (differs) w.string(e.stringValue);
                    }
                    break;
            }
        }
    }
    return std::move(w.bytes);
}

// The buffer is needed only during the call, since the strings and numbers are copied out of it.
// Failures are logged with fileName, which serves for messages alone, and give null, so callers
// need to test the result.
std::unique_ptr<SkeletonData> SkeletonBinary::parse(const uint8_t* bytes, size_t size, std::string_view fileName,
                                                    const Atlas* atlas, float scale) {
    if (!bytes || size == 0) {
        engine::Log::error("skeleton ", fileName, ": empty file");
        return nullptr;
    }
    if (size > limits::kFileBytes) {
        engine::Log::error("skeleton ", fileName, ": file too large");
        return nullptr;
    }
    try {
        // The Reader is a temporary, so on a throw it is destroyed, along with what it had built,
        // before the handler runs.
        return Reader(bytes, size, atlas, scale).read();
    } catch (const LoadFault& f) {
        engine::Log::error("skeleton ", fileName, ": ", f.where, ": ", f.message);
    } catch (const std::exception& e) {
        // Catches what the standard library throws while the data is built, such as bad_alloc, so
        // that it too ends as a logged null.
        engine::Log::error("skeleton ", fileName, ": ", e.what());
    }
    return nullptr;
}

std::unique_ptr<SkeletonData> SkeletonBinary::load(const std::string& fileName, const Atlas* atlas, float scale) {
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance().getDataFromFile(fileName);
    // An empty result covers both a missing file and one of zero length, so the message names
    // both.
    if (bytes.empty()) {
        engine::Log::error("skeleton ", fileName, ": missing or empty");
        return nullptr;
    }
    return parse(bytes.data(), bytes.size(), fileName, atlas, scale);
}

}  // namespace skeleton
