/*
 * Turns an attachment's vertices into world positions for a slot, either through the slot's own
 * bone or as a weighted sum over several bones. Both paths take positions from the slot's deform
 * when its length equals deformLength(), and from the setup vertices otherwise.
 */
#include "skeleton/VertexAttachment.h"

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Slot.h"

namespace skeleton {

// A weighted influence stores three floats (x, y, weight) but a deform carries only its x and y,
// so 12 stored floats are 4 influences and give a length of 8.
int VertexAttachment::deformLength() const {
    return isWeighted() ? int(vertices.size() / 3) * 2 : int(vertices.size());
}

void VertexAttachment::computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset,
                                            int stride) const {
    const std::vector<float>& deform = slot.deform;
    // A deform of another length is ignored, because the loops below index it without further
    // checks.
    const bool deformed = int(deform.size()) == deformLength() && !deform.empty();
    int end = start + count;
    if (!isWeighted()) {
        const engine::AffineTransform& m = slot.bone().world();
        const float* local = deformed ? deform.data() : vertices.data();
        for (int i = start; i < end; i += 2) {
            float vx = local[i], vy = local[i + 1];
            out[offset] = m.a * vx + m.c * vy + m.tx;
            out[offset + 1] = m.b * vx + m.d * vy + m.ty;
            offset += stride;
        }
        return;
    }
    const std::vector<Bone>& skeletonBones = slot.skeleton().bones();
    // Skip the influences of the vertices before `start`.
    size_t b = 0, v = 0;
    // Influence counts vary, so the position of `start` has to be found by walking. With bones {2,
    // 0, 1, 1, 3} and start 2, b ends at 3 and v at 2.
    for (int i = 0; i < start; i += 2) {
        int n = bones[b];
        b += size_t(n) + 1;
        v += size_t(n);
    }
    for (int i = start; i < end; i += 2) {
        float wx = 0.f, wy = 0.f;
        int n = bones[b++];
        for (int k = 0; k < n; ++k, ++b, ++v) {
            const engine::AffineTransform& m = skeletonBones[size_t(bones[b])].world();
            float vx, vy;
            if (deformed) {
                vx = deform[v * 2];
                vy = deform[v * 2 + 1];
            } else {
                vx = vertices[v * 3];
                vy = vertices[v * 3 + 1];
            }
            // The weight comes from the setup vertices even when the position is deformed.
            float weight = vertices[v * 3 + 2];
            wx += (m.a * vx + m.c * vy + m.tx) * weight;
            wy += (m.b * vx + m.d * vy + m.ty) * weight;
        }
        out[offset] = wx;
        out[offset + 1] = wy;
        offset += stride;
    }
}

}  // namespace skeleton
