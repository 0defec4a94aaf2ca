#include "platform/host/HostBridge.h"

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"

namespace platform {

HostBridge::Receiver& HostBridge::Current() {
    static Receiver receiver;
    return receiver;
}

void HostBridge::SetReceiver(Receiver receiver) {
    Current() = std::move(receiver);
}

void HostBridge::SendToGame(const std::string& message) {
    // A copy, so that a receiver that replaces itself stays alive for this call.
    const Receiver receiver = Current();
    if (!receiver) {
        spdlog::debug("host message \"{}\" dropped: no receiver", engine::LogSafe(message));
        return;
    }
    receiver(message);
}

}  // namespace platform
