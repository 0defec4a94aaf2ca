#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/make-sprites/PngWriter.h"

namespace sprites {

struct Rgba {
    float r, g, b, a;
};

// Whether a point (pixels, origin top-left, y down) lies inside a shape.
using Inside = std::function<bool(float x, float y)>;

Picture Blank(int width, int height);
// Paints colour over the picture where the shape is, antialiased by 4x4 supersampling.
void Fill(Picture& picture, const Inside& shape, Rgba colour);

Inside Circle(float cx, float cy, float radius);
Inside RoundedBox(float left, float top, float right, float bottom, float radius);
Inside Triangle(float ax, float ay, float bx, float by, float cx, float cy);
// A five-pointed star, point up.
Inside Star(float cx, float cy, float outer, float inner);
// A stroke of the given width between two points, with round ends.
Inside Line(float ax, float ay, float bx, float by, float width);

struct Named {
    std::string name;
    Picture picture;
};

// Every sprite of the game's screens.
std::vector<Named> AllSprites();

}  // namespace sprites
