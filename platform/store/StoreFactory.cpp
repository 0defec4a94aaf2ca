/*
 * Chooses the store implementation from the settings and from what was compiled in. Both ways of
 * having no reachable server end in the offline platform, so callers get a usable object, not
 * null.
 */
#include <spdlog/spdlog.h>

#include "platform/store/HttpStorePlatform.h"
#include "platform/store/HttpTransport.h"
#include "platform/store/OfflineStorePlatform.h"
#include "platform/store/StorePlatform.h"
#include "platform/store/StoreSettings.h"
#ifdef SQUAD_STORE_CURL
#include "platform/store/curl/CurlTransport.h"
#endif

namespace platform {

std::unique_ptr<HttpTransport> CreateHttpsTransport(const StoreSettings& settings) {
#ifdef SQUAD_STORE_CURL
    return CreateCurlTransport(settings.caFile, settings.connectTimeoutSeconds,
                               settings.requestTimeoutSeconds);
#else
    (void)settings;
    // Null tells CreateStorePlatform to fall back to the offline platform.
    return nullptr;
#endif
}

std::unique_ptr<StorePlatform> CreateStorePlatform(const StoreSettings& settings) {
    if (!settings.configured()) {
        return std::make_unique<OfflineStorePlatform>();
    }
    std::unique_ptr<HttpTransport> transport = CreateHttpsTransport(settings);
    if (!transport) {
        spdlog::error("store: this build has no HTTPS client; the store cannot be reached");
        return std::make_unique<OfflineStorePlatform>();
    }
    // The platform takes sole ownership of the transport, which was checked for null above.
    return std::make_unique<HttpStorePlatform>(settings, std::move(transport));
}

}  // namespace platform
