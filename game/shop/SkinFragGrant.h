#pragma once

#include <string>

namespace game {

// The stored key of a skin's fragment count: "SkinFrag_" + type + "_" + index.
std::string SkinFragKey(int type, int index);

// Grants `num` fragments of skin (type, index). Once the fragment shop has been created in this
// process its tile owns the count: "SkinUnlock" (type, index, num) is broadcast and the tile adds
// and stores them. Before that the stored count grows by num (held to the int range), and the
// tiles read it when they are made. A count below 1 grants nothing (a negative one is logged).
void GrantSkinFrag(int type, int index, int num);

}  // namespace game
