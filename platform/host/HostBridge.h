#pragma once

#include <functional>
#include <string>

namespace platform {

// The text channel from the host application (the Android activity around the game) to the game.
// The game registers one receiver; the host side sends. Main thread only.
class HostBridge {
public:
    using Receiver = std::function<void(const std::string& message)>;

    // Replaces the receiver; an empty one disconnects.
    static void SetReceiver(Receiver receiver);
    // Delivers the message at once; without a receiver it is dropped (logged at debug level).
    static void SendToGame(const std::string& message);

private:
    static Receiver& Current();
};

}  // namespace platform
