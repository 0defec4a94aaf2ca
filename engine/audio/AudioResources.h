#pragma once

namespace engine {

// Lets Resources::Load<AudioClip>("Sound/Coin") read content/resources/Sound/Coin.wav. Called
// once at start-up, like the other asset loaders.
void RegisterAudioResources();

}  // namespace engine
