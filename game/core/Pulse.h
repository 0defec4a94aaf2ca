#pragma once

namespace engine {
class Transform;
}

namespace game {

// A short swell of a widget or object (to `peak` times its size and back, on real time): the
// answer to a purchase, a gate or a count that changed. A pulse already running is finished
// first, so that quick repeats never leave the object bigger than it was.
void Pulse(engine::Transform& transform, float peak = 1.15f, float seconds = 0.12f);

}  // namespace game
