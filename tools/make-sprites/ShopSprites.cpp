/*
 * Draws the shop's pictures in memory and returns them with their names; nothing is written to
 * disk here. Each helper starts from a blank picture of fixed size and paints shapes over it in
 * order, so a later shape covers an earlier one. ShopSprites() gathers the results under names
 * whose part before the slash becomes a folder when the tool saves them.
 */
#include "tools/make-sprites/ShopSprites.h"

#include <string>

#include "tools/make-sprites/CampSprites.h"

namespace sprites {

namespace {

// The body colours of the soldier's eleven skins, in order.
constexpr Rgba kSkinColours[] = {
    {0.20f, 0.45f, 0.95f, 1.f}, {0.90f, 0.25f, 0.25f, 1.f}, {0.25f, 0.75f, 0.30f, 1.f},
    {0.95f, 0.80f, 0.20f, 1.f}, {0.60f, 0.30f, 0.85f, 1.f}, {0.95f, 0.55f, 0.15f, 1.f},
    {0.20f, 0.80f, 0.85f, 1.f}, {0.95f, 0.45f, 0.70f, 1.f}, {0.35f, 0.35f, 0.40f, 1.f},
    {0.95f, 0.95f, 0.95f, 1.f}, {0.55f, 0.35f, 0.20f, 1.f},
};

Picture Slot(Rgba face, Rgba edge) {
    Picture p = Blank(128, 128);
    // The edge colour fills the whole box first and the face covers it 6 pixels further in, which
    // leaves a 6 pixel rim.
    Fill(p, RoundedBox(0, 0, 128, 128, 22), edge);
    Fill(p, RoundedBox(6, 6, 122, 122, 18), face);
    return p;
}

// A slot not owned yet: dark, with a question mark.
Picture SlotUnknown() {
    Picture p = Slot({0.22f, 0.20f, 0.32f, 1.f}, {0.12f, 0.11f, 0.18f, 1.f});
    constexpr Rgba kMark{0.60f, 0.58f, 0.72f, 1.f};
    // Each stroke starts where the previous one ended, and the round ends close the joints.
    Fill(p, Line(48, 44, 56, 34, 10), kMark);
    Fill(p, Line(56, 34, 72, 34, 10), kMark);
    Fill(p, Line(72, 34, 80, 46, 10), kMark);
    Fill(p, Line(80, 46, 64, 62, 10), kMark);
    Fill(p, Line(64, 62, 64, 76, 10), kMark);
    Fill(p, Circle(64, 94, 7), kMark);
    return p;
}

Picture SlotGet() {
    return Slot({0.86f, 0.90f, 0.97f, 1.f}, {0.96f, 0.77f, 0.09f, 1.f});
}

// The roulette's highlight: a golden ring.
Picture Ring() {
    Picture p = Blank(128, 128);
    Fill(p, Circle(64, 64, 63), {1.f, 0.84f, 0.20f, 1.f});
    // The inside is cut out again.
    const auto inside = Circle(64, 64, 54);
    // Fill only paints over, so the hole is made by zeroing alpha bytes: radii 63 and 54 leave a
    // ring 9 pixels wide.
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) {
                p.rgba[static_cast<std::size_t>((y * p.width + x) * 4 + 3)] = 0;
            }
        }
    }
    return p;
}

Picture Lock() {
    Picture p = Blank(64, 64);
    constexpr Rgba kSteel{0.85f, 0.87f, 0.92f, 1.f};
    Fill(p, Line(20, 30, 20, 20, 7), kSteel);
    Fill(p, Line(44, 30, 44, 20, 7), kSteel);
    Fill(p, Line(20, 18, 44, 18, 7), kSteel);
    Fill(p, RoundedBox(10, 28, 54, 60, 6), kSteel);
    // The keyhole comes last, or the steel body would cover it.
    Fill(p, Circle(32, 42, 5), {0.25f, 0.27f, 0.32f, 1.f});
    return p;
}

}  // namespace

std::vector<Named> ShopSprites() {
    std::vector<Named> all;
    int number = 1;
    for (const Rgba& colour : kSkinColours) {
        all.push_back({"Role/" + std::to_string(number++), Role(colour)});
    }
    all.push_back({"Shop/slotUnknown", SlotUnknown()});
    all.push_back({"Shop/slotGet", SlotGet()});
    all.push_back({"Shop/ring", Ring()});
    all.push_back({"Shop/lock", Lock()});
    return all;
}

}  // namespace sprites
