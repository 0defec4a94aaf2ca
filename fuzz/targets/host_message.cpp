// Text messages from the Android host to the advertising facade.
#include <cstdint>
#include <memory>
#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "game/services/SDKManager.h"

namespace {
std::unique_ptr<engine::Runtime> runtime;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    runtime = std::make_unique<engine::Runtime>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::SDKManager::Instance().RecieveAndroidMassage(
        std::string_view(reinterpret_cast<const char*>(data), size));
    runtime->Frame(1.f / 60.f);  // rewards are paid a frame later
    return 0;
}
