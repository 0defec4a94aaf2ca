/*
 * Paints small pictures from flat shapes and hands them out with their names. Each drawing
 * function starts from a transparent Blank and stacks Fill calls from back to front, so a later
 * shape covers an earlier one and the order of the lines matters. Outlines and rims are larger
 * shapes painted first, with a smaller one on top. Coordinates are pixels from the top left, with
 * y growing downward.
 */
#include "tools/make-sprites/CampSprites.h"

#include <string>

namespace sprites {
namespace {

constexpr Rgba kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Rgba kOutline{0.10f, 0.12f, 0.18f, 1.f};

// Alpha stays as it is, so a shade covers as fully as its base colour.
Rgba Darker(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// A bowl of food: a bread loaf on a plate.
Picture Food() {
    Picture p = Blank(64, 64);
    // The plate comes first so that the loaf, reaching down to 46, hides its top edge at 40.
    Fill(p, RoundedBox(6, 40, 58, 54, 7), {0.85f, 0.85f, 0.88f, 1.f});
    Fill(p, RoundedBox(10, 18, 54, 46, 14), {0.70f, 0.42f, 0.15f, 1.f});
    Fill(p, RoundedBox(13, 20, 51, 42, 12), {0.93f, 0.66f, 0.30f, 1.f});
    for (const float x : {22.f, 32.f, 42.f}) {
        Fill(p, Line(x - 3, 26, x + 3, 34, 3), {0.70f, 0.42f, 0.15f, 1.f});
    }
    return p;
}

// Scrap for building: a cog with a bolt.
Picture Waste() {
    Picture p = Blank(64, 64);
    const Rgba steel{0.55f, 0.60f, 0.66f, 1.f};
    for (int i = 0; i < 4; ++i) {
        const float o = 5.f;
        if (i % 2 == 0) {
            Fill(p, RoundedBox(27, o, 37, 64 - o, 3), steel);
        } else {
            Fill(p, RoundedBox(o, 27, 64 - o, 37, 3), steel);
        }
    }
    // The diagonals add four teeth to the upright and level ones, making eight.
    Fill(p, Line(13, 13, 51, 51, 10), steel);
    Fill(p, Line(51, 13, 13, 51, 10), steel);
    Fill(p, Circle(32, 32, 19), steel);
    Fill(p, Circle(32, 32, 16), {0.70f, 0.74f, 0.79f, 1.f});
    Fill(p, Circle(32, 32, 7), {0.30f, 0.33f, 0.38f, 1.f});
    return p;
}

// A treasure chest in the metal of its kind.
Picture Chest(Rgba metal) {
    Picture p = Blank(96, 96);
    const Rgba wood{0.50f, 0.30f, 0.14f, 1.f};
    Fill(p, RoundedBox(8, 22, 88, 84, 10), kOutline);
    Fill(p, RoundedBox(12, 26, 84, 48, 8), wood);
    Fill(p, RoundedBox(12, 50, 84, 80, 6), Darker(wood, 0.85f));
    // Covers the joint between the lid, which ends at 48, and the box, which starts at 50.
    Fill(p, RoundedBox(12, 44, 84, 54, 2), metal);
    Fill(p, RoundedBox(22, 26, 30, 80, 2), metal);
    Fill(p, RoundedBox(66, 26, 74, 80, 2), metal);
    Fill(p, RoundedBox(40, 40, 56, 62, 4), Darker(metal, 0.7f));
    Fill(p, RoundedBox(43, 43, 53, 59, 3), metal);
    Fill(p, Circle(48, 50, 2.5f), kOutline);
    return p;
}

// One half of a switch: a track with its knob at the right (on) or left (off).
Picture Switch(bool on) {
    Picture p = Blank(128, 64);
    const Rgba track = on ? Rgba{0.20f, 0.75f, 0.35f, 1.f} : Rgba{0.55f, 0.57f, 0.62f, 1.f};
    Fill(p, RoundedBox(2, 6, 126, 58, 26), Darker(track, 0.8f));
    Fill(p, RoundedBox(5, 9, 123, 55, 23), track);
    // Both positions sit 32 pixels from their end of the track.
    const float knob = on ? 96.f : 32.f;
    Fill(p, Circle(knob, 32, 22), {0.80f, 0.80f, 0.82f, 1.f});
    // Smaller by 2 and one pixel higher, so the grey shows 3 pixels below but only 1 above, like a
    // shadow.
    Fill(p, Circle(knob, 31, 20), kWhite);
    return p;
}

// A fragment reward's tile: a rounded card with a jagged shard mark in the corner.
Picture FragTile() {
    Picture p = Blank(160, 200);
    Fill(p, RoundedBox(0, 0, 160, 200, 22), {0.95f, 0.80f, 0.35f, 1.f});
    Fill(p, RoundedBox(6, 6, 154, 194, 18), {0.22f, 0.25f, 0.36f, 1.f});
    Fill(p, Triangle(118, 14, 146, 22, 130, 46), {0.65f, 0.85f, 1.f, 1.f});
    return p;
}

}  // namespace

Picture Role(Rgba body) {
    Picture p = Blank(128, 128);
    Fill(p, Circle(64, 64, 62), kOutline);
    Fill(p, Circle(64, 64, 58), {0.85f, 0.90f, 0.96f, 1.f});
    // The lower corners reach about 60.5 pixels from the centre, so with this radius the body
    // stays on the badge of 62.
    Fill(p, RoundedBox(34, 64, 94, 124, 24), Darker(body, 0.75f));
    Fill(p, RoundedBox(38, 66, 90, 124, 21), body);
    // The head ends at 66 and hides the top of the shoulders at 64.
    Fill(p, Circle(64, 44, 22), {0.55f, 0.40f, 0.30f, 1.f});
    Fill(p, Circle(64, 45, 20), {0.98f, 0.82f, 0.66f, 1.f});
    Fill(p, Circle(56, 44, 3), kOutline);
    Fill(p, Circle(72, 44, 3), kOutline);
    return p;
}

std::vector<Named> CampSprites() {
    std::vector<Named> all;
    all.push_back({"food", Food()});
    all.push_back({"waste", Waste()});
    all.push_back({"chest1", Chest({0.80f, 0.50f, 0.25f, 1.f})});
    all.push_back({"chest2", Chest({0.80f, 0.82f, 0.86f, 1.f})});
    all.push_back({"chest3", Chest({1.f, 0.82f, 0.15f, 1.f})});
    all.push_back({"switchOn", Switch(true)});
    all.push_back({"switchOff", Switch(false)});
    all.push_back({"fragTile", FragTile()});
    // The colours of the soldiers' skins 1 to 8, as the shops' (type, index) pairs.
    struct RoleColour {
        int type, index;
        Rgba body;
    };
    constexpr RoleColour kRoles[] = {
        {0, 0, {0.20f, 0.45f, 0.95f, 1.f}}, {0, 1, {0.90f, 0.25f, 0.25f, 1.f}},
        {1, 0, {0.25f, 0.75f, 0.30f, 1.f}}, {1, 1, {0.95f, 0.80f, 0.20f, 1.f}},
        {1, 2, {0.60f, 0.30f, 0.85f, 1.f}}, {2, 0, {0.95f, 0.55f, 0.15f, 1.f}},
        {2, 1, {0.20f, 0.80f, 0.85f, 1.f}}, {2, 2, {0.95f, 0.45f, 0.70f, 1.f}},
    };
    for (const RoleColour& role : kRoles) {
        // Type 1 with index 2 becomes "Role/role_1_2". A new row above is enough to add a
        // portrait.
        all.push_back({"Role/role_" + std::to_string(role.type) + "_" + std::to_string(role.index),
                       Role(role.body)});
    }
    return all;
}

}  // namespace sprites
