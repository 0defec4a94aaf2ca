/*
 * Rasterises shapes into RGBA pictures and draws a set of sprites with them. A shape is a function
 * that tells whether a point lies inside; Fill asks it at several points per pixel and blends the
 * colour by the share that hit. Because a shape is just a predicate, two can be combined in a
 * lambda, as Frame does for its ring. The drawing functions paint from back to front on a Blank
 * picture, and AllSprites gathers the results under their names.
 */
#include "tools/make-sprites/Shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sprites {

// All zero bytes mean fully transparent, which lets Fill take the first colour undimmed.
Picture Blank(int width, int height) {
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(static_cast<std::size_t>(width * height * 4), 0);
    return picture;
}

void Fill(Picture& picture, const Inside& shape, Rgba colour) {
    // Sixteen points a pixel, at offsets 0.125, 0.375, 0.625 and 0.875 on each axis, give
    // seventeen steps of edge softness.
    constexpr int kSamples = 4;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    hits +=
                        shape(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                              static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples)
                            ? 1
                            : 0;
                }
            }
            if (hits == 0) {
                continue;
            }
            // Partial coverage acts like partial opacity: 8 hits of 16 with an opaque colour give
            // 0.5.
            const float a = colour.a * static_cast<float>(hits) / (kSamples * kSamples);
            std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * picture.width + x) * 4)];
            const float below = static_cast<float>(p[3]) / 255.f;
            const float outA = a + below * (1.f - a);
            const std::array<float, 3> src{colour.r, colour.g, colour.b};
            for (int c = 0; c < 3; ++c) {
                const float dst = static_cast<float>(p[c]) / 255.f;
                // The picture stores colours not multiplied by alpha, hence the division by outA.
                // White at a = 0.5 over nothing stays white with alpha 0.5; over opaque black it
                // becomes grey 128.
                const float out =
                    outA > 0.f
                        ? (src[static_cast<std::size_t>(c)] * a + dst * below * (1.f - a)) / outA
                        : 0.f;
                p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.f, 1.f) * 255.f));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(outA, 0.f, 1.f) * 255.f));
        }
    }
}

Inside Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) <= radius; };
}

Inside RoundedBox(float left, float top, float right, float bottom, float radius) {
    return [=](float x, float y) {
        if (x < left || x > right || y < top || y > bottom) {
            return false;
        }
        // The nearest point of the box shrunk by radius on all sides. Along a straight side the
        // distance to it is at most radius; only near a corner does the test cut anything off.
        // radius may be at most half the shorter side, since clamp needs its lower bound not above
        // the upper.
        const float nx = std::clamp(x, left + radius, right - radius);
        const float ny = std::clamp(y, top + radius, bottom - radius);
        return std::hypot(x - nx, y - ny) <= radius;
    };
}

Inside Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        // The sign of this cross product tells on which side of an edge the point lies. Inside,
        // the three signs agree, whichever way round the corners are given; a point on the border
        // has a zero and still counts.
        const auto side = [x, y](float x0, float y0, float x1, float y1) {
            return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
        };
        const float d1 = side(ax, ay, bx, by);
        const float d2 = side(bx, by, cx, cy);
        const float d3 = side(cx, cy, ax, ay);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        return !(negative && positive);
    };
}

Inside Star(float cx, float cy, float outer, float inner) {
    std::array<float, 20> points{};
    for (int i = 0; i < 10; ++i) {
        // Starts straight up, as y grows downward, and turns 36 degrees a point, with tips at the
        // even ones.
        const float angle = -std::numbers::pi_v<float> / 2.f +
                            static_cast<float>(i) * std::numbers::pi_v<float> / 5.f;
        const float r = i % 2 == 0 ? outer : inner;
        points[static_cast<std::size_t>(2 * i)] = cx + r * std::cos(angle);
        points[static_cast<std::size_t>(2 * i + 1)] = cy + r * std::sin(angle);
    }
    return [points](float x, float y) {
        // Even-odd crossing test over the ten edges.
        bool inside = false;
        // j trails i by one and starts at 9, so the first edge closes the star from its last point
        // to its first.
        for (std::size_t i = 0, j = 9; i < 10; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1];
            const float xj = points[2 * j], yj = points[2 * j + 1];
            // The first half holds only when the edge's ends lie on different sides of y, so yj -
            // yi is not zero when the division runs.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
                inside = !inside;
            }
        }
        return inside;
    };
}

Inside Line(float ax, float ay, float bx, float by, float width) {
    return [=](float x, float y) {
        const float dx = bx - ax;
        const float dy = by - ay;
        const float length2 = dx * dx + dy * dy;
        // How far along the segment the nearest point lies. Clamping gives round ends reaching
        // half the width beyond each end point: on a level line from x 14 to 38, a point at 44
        // gives 1.25 and is measured from the end. Equal end points make a dot.
        const float t =
            length2 > 0.f ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.f, 1.f) : 0.f;
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= width * 0.5f;
    };
}

namespace {

constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};

// A round badge in the skill's colour, for the HUD's skill icons.
Picture Badge(Rgba colour) {
    Picture p = Blank(64, 64);
    Fill(p, Circle(32, 32, 30), {0.10f, 0.12f, 0.18f, 1.f});
    Fill(p, Circle(32, 32, 27), colour);
    return p;
}

// Bouncing shots: a ball with the zigzag it flew.
Picture RicochetIcon() {
    Picture p = Badge({0.20f, 0.55f, 0.95f, 1.f});
    // Each stroke starts where the last one ended, and their round ends close the joints.
    Fill(p, Line(14, 44, 26, 22, 5), kWhite);
    Fill(p, Line(26, 22, 38, 42, 5), kWhite);
    Fill(p, Line(38, 42, 46, 24, 5), kWhite);
    Fill(p, Circle(48, 20, 6), kWhite);
    return p;
}

// More bullets a volley: three shots side by side.
Picture MultiShotIcon() {
    Picture p = Badge({0.95f, 0.55f, 0.15f, 1.f});
    for (const float x : {20.f, 32.f, 44.f}) {
        Fill(p, RoundedBox(x - 4, 16, x + 4, 46, 4), kWhite);
    }
    return p;
}

// Homing shots: a target.
Picture TraceIcon() {
    Picture p = Badge({0.85f, 0.20f, 0.30f, 1.f});
    Fill(p, Circle(32, 32, 18), kWhite);
    // The badge's own colour, so the discs read as rings cut through the white.
    Fill(p, Circle(32, 32, 13), {0.85f, 0.20f, 0.30f, 1.f});
    Fill(p, Circle(32, 32, 8), kWhite);
    Fill(p, Circle(32, 32, 3.5f), {0.85f, 0.20f, 0.30f, 1.f});
    return p;
}

// The shield: a crest, round on top and pointed below.
Picture ShieldIcon() {
    Picture p = Badge({0.25f, 0.70f, 0.45f, 1.f});
    Fill(p, RoundedBox(18, 14, 46, 34, 5), kWhite);
    // Starts 2 pixels above the box's lower edge so that no seam shows.
    Fill(p, Triangle(18, 32, 46, 32, 32, 52), kWhite);
    Fill(p, Line(32, 19, 32, 44, 4), {0.25f, 0.70f, 0.45f, 1.f});
    return p;
}

// The charging titan: a big figure.
Picture TitanIcon() {
    Picture p = Badge({0.55f, 0.35f, 0.85f, 1.f});
    Fill(p, Circle(32, 18, 7), kWhite);
    Fill(p, RoundedBox(20, 27, 44, 44, 6), kWhite);
    Fill(p, RoundedBox(22, 42, 29, 53, 3), kWhite);
    Fill(p, RoundedBox(35, 42, 42, 53, 3), kWhite);
    return p;
}

// Knock-back: an arrow pushing away.
Picture KnockbackIcon() {
    Picture p = Badge({0.95f, 0.80f, 0.15f, 1.f});
    // The shaft's round end, at 42, is swallowed by the head, whose base is at 36.
    Fill(p, Line(14, 32, 38, 32, 8), kWhite);
    Fill(p, Triangle(36, 18, 36, 46, 52, 32), kWhite);
    return p;
}

// The orbiting balls: balls round a centre.
Picture SpinBallIcon() {
    Picture p = Badge({0.30f, 0.80f, 0.85f, 1.f});
    Fill(p, Circle(32, 32, 5), kWhite);
    for (int i = 0; i < 3; ++i) {
        const float angle = static_cast<float>(i) * 2.f * std::numbers::pi_v<float> / 3.f;
        Fill(p, Circle(32 + 16 * std::cos(angle), 32 + 16 * std::sin(angle), 6), kWhite);
    }
    return p;
}

// The kill count's mark: two crossed swords.
Picture KillIcon() {
    Picture p = Badge({0.90f, 0.40f, 0.40f, 1.f});
    Fill(p, Line(18, 18, 44, 46, 5), kWhite);
    Fill(p, Line(46, 18, 20, 46, 5), kWhite);
    // The short strokes cross the blades near their lower ends, as guards.
    Fill(p, Line(36, 46, 48, 34, 4), kWhite);
    Fill(p, Line(16, 34, 28, 46, 4), kWhite);
    return p;
}

Picture Coin() {
    Picture p = Blank(64, 64);
    Fill(p, Circle(32, 32, 30), {0.78f, 0.55f, 0.05f, 1.f});
    Fill(p, Circle(32, 32, 26), {0.98f, 0.79f, 0.15f, 1.f});
    Fill(p, Circle(32, 32, 18), {0.93f, 0.68f, 0.10f, 1.f});
    Fill(p, Circle(32, 32, 15), {1.f, 0.86f, 0.30f, 1.f});
    Fill(p, RoundedBox(29, 20, 35, 44, 3), {0.85f, 0.60f, 0.06f, 1.f});
    Fill(p, Circle(24, 22, 4), {1.f, 1.f, 0.85f, 0.7f});
    return p;
}

Picture Ad() {
    Picture p = Blank(64, 64);
    Fill(p, RoundedBox(2, 8, 62, 56, 10), {0.42f, 0.30f, 0.95f, 1.f});
    Fill(p, RoundedBox(5, 11, 59, 53, 8), {0.53f, 0.42f, 1.f, 1.f});
    Fill(p, Triangle(25, 20, 25, 44, 45, 32), kWhite);
    return p;
}

Picture StarIcon(Rgba fill, Rgba edge) {
    Picture p = Blank(64, 64);
    // The centre is 2 pixels below the middle because the star reaches 31 pixels up but only about
    // 25 down. Painting the smaller star on the same centre leaves the edge colour as a rim.
    Fill(p, Star(32, 34, 31, 13), edge);
    Fill(p, Star(32, 34, 25, 10.5f), fill);
    return p;
}

Picture Button() {
    Picture p = Blank(256, 96);
    // Ends 8 pixels below the white face, which leaves a grey lip along the bottom.
    Fill(p, RoundedBox(0, 4, 256, 96, 30), {0.72f, 0.72f, 0.72f, 1.f});
    Fill(p, RoundedBox(0, 0, 256, 88, 30), kWhite);
    Fill(p, RoundedBox(12, 8, 244, 36, 14), {1.f, 1.f, 1.f, 0.35f});
    return p;
}

Picture Panel() {
    Picture p = Blank(256, 256);
    Fill(p, RoundedBox(0, 0, 256, 256, 36), kWhite);
    return p;
}

Picture Round() {
    Picture p = Blank(64, 64);
    Fill(p, Circle(32, 32, 31), kWhite);
    return p;
}

Picture Pointer() {
    Picture p = Blank(48, 48);
    Fill(p, Triangle(4, 4, 44, 4, 24, 44), kWhite);
    return p;
}

Picture Needle() {
    Picture p = Blank(24, 160);
    Fill(p, Triangle(12, 0, 3, 140, 21, 140), kWhite);
    Fill(p, Circle(12, 146, 11), kWhite);
    return p;
}

// The tutorial mask's rounded corner: dark outside a quarter circle centred on the bottom
// right, to sit in the top-left corner of the mask's hole (mirrored for the others).
Picture HollowCorner() {
    Picture p = Blank(64, 64);
    const Inside inside = Circle(64, 64, 64);
    // Fill calls the lambda only before it returns, so capturing the local by reference is enough.
    Fill(
        p, [&inside](float x, float y) { return !inside(x, y); }, kWhite);
    return p;
}

// The tutorial's highlight round a control: a rounded outline, drawn at about the size it is
// shown at (sprites stretch without borders), wide for bars and rows, square for round buttons.
Picture Frame(int width, int height) {
    Picture p = Blank(width, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    const Inside outer = RoundedBox(0, 0, w, h, 30);
    // Eight pixels in on each side, which sets the ring's thickness. width and height must be at
    // least 64, so that this box is no shorter than twice its radius of 24.
    const Inside inner = RoundedBox(8, 8, w - 8, h - 8, 24);
    Fill(
        p, [&](float x, float y) { return outer(x, y) && !inner(x, y); }, kWhite);
    return p;
}

// The tutorial's pointing hand: the index finger up at the left, the other fingers folded.
Picture Hand() {
    Picture p = Blank(96, 128);
    const Rgba edge{0.25f, 0.18f, 0.12f, 1.f};
    const Rgba skin{1.f, 0.87f, 0.72f, 1.f};
    // All outline parts are painted before any skin, so the skin closes over the lines between
    // fingers and palm and leaves one dark contour.
    Fill(p, RoundedBox(12, 2, 38, 80, 13), edge);
    for (const float x : {36.f, 54.f, 72.f}) {
        Fill(p, Circle(x + 9, 54, 13), edge);
    }
    Fill(p, RoundedBox(8, 50, 92, 126, 24), edge);
    Fill(p, RoundedBox(16, 6, 34, 80, 9), skin);
    for (const float x : {36.f, 54.f, 72.f}) {
        Fill(p, Circle(x + 9, 54, 9), skin);
    }
    Fill(p, RoundedBox(12, 54, 88, 122, 20), skin);
    // Creases of the folded fingers, painted last as the palm would cover them.
    Fill(p, Line(34, 64, 34, 80, 3), edge);
    Fill(p, Line(54, 64, 54, 80, 3), edge);
    Fill(p, Line(72, 64, 72, 80, 3), edge);
    return p;
}

}  // namespace

std::vector<Named> AllSprites() {
    std::vector<Named> all;
    all.push_back({"coin", Coin()});
    all.push_back({"ad", Ad()});
    all.push_back({"stars1", StarIcon({1.f, 0.82f, 0.12f, 1.f}, {0.80f, 0.50f, 0.05f, 1.f})});
    all.push_back({"stars2", StarIcon({0.45f, 0.47f, 0.52f, 1.f}, {0.30f, 0.31f, 0.35f, 1.f})});
    all.push_back({"button", Button()});
    all.push_back({"panel", Panel()});
    all.push_back({"round", Round()});
    all.push_back({"pointer", Pointer()});
    all.push_back({"needle", Needle()});
    // The number belongs to the name: the spinning balls are 5 and the titan 6, though their
    // functions stand in the other order.
    all.push_back({"Skills/1", RicochetIcon()});
    all.push_back({"Skills/2", MultiShotIcon()});
    all.push_back({"Skills/3", TraceIcon()});
    all.push_back({"Skills/4", ShieldIcon()});
    all.push_back({"Skills/5", SpinBallIcon()});
    all.push_back({"Skills/6", TitanIcon()});
    all.push_back({"Skills/7", KnockbackIcon()});
    all.push_back({"kill", KillIcon()});
    all.push_back({"hollowCorner", HollowCorner()});
    all.push_back({"hand", Hand()});
    all.push_back({"frame", Frame(448, 144)});
    all.push_back({"frameSquare", Frame(132, 132)});
    return all;
}

}  // namespace sprites
