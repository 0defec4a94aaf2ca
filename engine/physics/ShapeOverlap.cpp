/*
 * Decides whether two placed shapes touch or overlap. ShapesOverlap puts the pair in a fixed order
 * and picks one test for it. Pairs with a sphere or capsule reduce the round shape to its centre
 * or core segment and compare a squared distance with the squared reach of the radii, which needs
 * no square root. Two boxes go through a separating-axis test instead. The box maths relies on the
 * axes being unit length and at right angles.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// Serves both as a squared length below which a segment counts as a point and as padding on the
// box axis products.
constexpr float kParallelEpsilon = 1e-6f;

glm::vec3 ToBoxFrame(const glm::vec3& point, const WorldShape& box) {
    // For a pure rotation the transpose is the inverse, so this undoes the box's turn; scaled or
    // skewed axes would give wrong distances.
    return glm::transpose(box.axes) * (point - box.centre);
}

// Squared distance from a point given in the box's frame to the box.
float LocalPointBoxDistanceSq(const glm::vec3& local, const glm::vec3& halfExtents) {
    float sum = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        const float outside = std::abs(local[axis]) - halfExtents[axis];
        // Axes on which the point lies within the box add nothing. With half extents of 1, the
        // point (3, 0, 2) gives 4 + 0 + 1 = 5.
        if (outside > 0.f) {
            sum += outside * outside;
        }
    }
    return sum;
}

bool SphereSphere(const WorldShape& a, const WorldShape& b) {
    const glm::vec3 d = a.centre - b.centre;
    const float reach = a.radius + b.radius;
    return glm::dot(d, d) <= reach * reach;
}

bool BoxSphere(const WorldShape& box, const WorldShape& sphere) {
    return PointBoxDistanceSq(sphere.centre, box) <= sphere.radius * sphere.radius;
}

bool BoxCapsule(const WorldShape& box, const WorldShape& capsule) {
    return SegmentBoxDistanceSq(capsule.SegmentStart(), capsule.SegmentEnd(), box) <=
           capsule.radius * capsule.radius;
}

bool SphereCapsule(const WorldShape& sphere, const WorldShape& capsule) {
    const float reach = sphere.radius + capsule.radius;
    return PointSegmentDistanceSq(sphere.centre, capsule.SegmentStart(), capsule.SegmentEnd()) <=
           reach * reach;
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
    const float reach = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(),
                                    b.SegmentEnd()) <= reach * reach;
}

}  // namespace

float PointSegmentDistanceSq(const glm::vec3& point, const glm::vec3& start, const glm::vec3& end) {
    const glm::vec3 d = end - start;
    const float lengthSq = glm::dot(d, d);
    float t = 0.f;
    // A segment of zero length, such as the core of a capsule with halfHeight 0, keeps t at 0 and
    // is measured as a point, avoiding a division by zero.
    if (lengthSq > 0.f) {
        t = std::clamp(glm::dot(point - start, d) / lengthSq, 0.f, 1.f);
    }
    const glm::vec3 offset = point - (start + d * t);
    return glm::dot(offset, offset);
}

// Finds the nearest points start1 + d1 * s and start2 + d2 * t, with s and t held in 0..1. For
// (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s comes out as 1.5 and is clamped to 1, t as -0.5 and is
// clamped to 0, and the offset (-1,-1,0) gives 2.
float SegmentSegmentDistanceSq(const glm::vec3& start1, const glm::vec3& end1,
                               const glm::vec3& start2, const glm::vec3& end2) {
    const glm::vec3 d1 = end1 - start1;
    const glm::vec3 d2 = end2 - start2;
    const glm::vec3 r = start1 - start2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    if (a <= kParallelEpsilon && e <= kParallelEpsilon) {
        return glm::dot(r, r);
    }
    if (a <= kParallelEpsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kParallelEpsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denominator = a * e - b * b;
            // Zero means parallel lines, where s can start anywhere; it stays 0 and the steps on t
            // below correct it if needed.
            if (denominator > 0.f) {
                s = std::clamp((b * f - c * e) / denominator, 0.f, 1.f);
            }
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be found again for that
            // end point.
            if (t < 0.f) {
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    const glm::vec3 offset = (start1 + d1 * s) - (start2 + d2 * t);
    return glm::dot(offset, offset);
}

float PointBoxDistanceSq(const glm::vec3& point, const WorldShape& box) {
    return LocalPointBoxDistanceSq(ToBoxFrame(point, box), box.halfExtents);
}

// In the box's frame the squared distance along the segment, f(t), is a sum of per-axis terms
// max(0, |p(t)| - e)^2: convex and quadratic between the (at most six) parameters where the
// segment crosses a face plane. Minimising each piece exactly gives the exact distance.
float SegmentBoxDistanceSq(const glm::vec3& start, const glm::vec3& end, const WorldShape& box) {
    const glm::vec3 p = ToBoxFrame(start, box);
    const glm::vec3 d = ToBoxFrame(end, box) - p;
    const glm::vec3& e = box.halfExtents;

    // Room for both ends and two face planes on each of three axes.
    float breaks[8] = {0.f, 1.f};
    int count = 2;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment parallel to these planes does not cross them, and dividing by zero is avoided.
        if (d[axis] == 0.f) {
            continue;
        }
        for (const float plane : {-e[axis], e[axis]}) {
            const float t = (plane - p[axis]) / d[axis];
            if (t > 0.f && t < 1.f) {
                breaks[count++] = t;
            }
        }
    }
    for (int i = 1; i < count; ++i) {  // a handful of values: insertion sort
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j) {
            std::swap(breaks[j - 1], breaks[j]);
        }
    }

    float best = LocalPointBoxDistanceSq(p, e);
    // Each neighbouring pair of breaks is one piece. Equal breaks make a piece of zero length,
    // which does no harm. A distance of 0 cannot be beaten, so the loop stops there.
    for (int i = 0; i + 1 < count && best > 0.f; ++i) {
        const float t0 = breaks[i];
        const float t1 = breaks[i + 1];
        // No face plane is crossed inside a piece, so the side each axis is on at the middle holds
        // for the whole piece.
        const float middle = 0.5f * (t0 + t1);
        float quadratic = 0.f;
        float linear = 0.f;
        for (int axis = 0; axis < 3; ++axis) {
            const float at = p[axis] + middle * d[axis];
            float offset = 0.f;
            if (at > e[axis]) {
                // The axis adds (offset + t * d)^2, whose t^2 and t factors are summed below; the
                // constant part does not affect where the minimum lies.
                offset = p[axis] - e[axis];
            } else if (at < -e[axis]) {
                offset = p[axis] + e[axis];
            } else {
                continue;
            }
            quadratic += d[axis] * d[axis];
            linear += 2.f * offset * d[axis];
        }
        // The lowest point of the parabola, clamped to the piece. With half extents of 1, p =
        // (0,3,0) and d = (4,-4,0), the piece 0.25..0.5 has quadratic 32 and linear -24, so t =
        // 0.375 and the squared distance at (1.5,1.5,0) is 0.5. A zero quadratic means the
        // distance is constant here, so either end will do.
        const float t = quadratic > 0.f ? std::clamp(-linear / (2.f * quadratic), t0, t1) : t1;
        best = std::min(best, LocalPointBoxDistanceSq(p + d * t, e));
    }
    return best;
}

// Looks for an axis on which the projections of the boxes are apart: three face normals of each
// box, then nine cross products of their axes. One such axis proves a gap; if none of the 15 has
// one, the boxes overlap.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            // The epsilon keeps near-parallel edge pairs from producing a null cross axis.
            absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
        }
    }
    const glm::vec3 delta = b.centre - a.centre;
    // The centre offset in a's frame, which lets the later axes be tested with r alone.
    const float t[3] = {glm::dot(delta, a.axes[0]), glm::dot(delta, a.axes[1]),
                        glm::dot(delta, a.axes[2])};
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        // The strict comparison lets touching boxes pass. The padding in absR also lets through a
        // tiny gap.
        if (std::abs(t[i]) > ea[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(distance) > ra + eb[j]) {
            return false;
        }
    }
    // Axes a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The cross axis is at right angles to a_i and b_j, so those two extents add nothing
            // and each box has just two terms. The axis is not normalised, which scales both sides
            // alike and leaves the comparison valid.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(distance) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    // Follows the enum order Box, Sphere, Capsule, so the switch needs just one order of each
    // mixed pair. Equal types do not swap, so the call recurses at most once.
    if (a.type > b.type) {
        return ShapesOverlap(b, a);
    }
    switch (a.type) {
        case ShapeType::Box:
            switch (b.type) {
                case ShapeType::Box:
                    return BoxesOverlap(a, b);
                case ShapeType::Sphere:
                    return BoxSphere(a, b);
                case ShapeType::Capsule:
                    return BoxCapsule(a, b);
            }
            break;
        case ShapeType::Sphere:
            return b.type == ShapeType::Sphere ? SphereSphere(a, b) : SphereCapsule(a, b);
        case ShapeType::Capsule:
            return CapsuleCapsule(a, b);
    }
    return false;
}

}  // namespace engine
