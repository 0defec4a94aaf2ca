#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct StoreSettings;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Header lines "Name: value"; they may carry secrets and are never logged.
    std::vector<std::string> headers;
    std::string body;
    // A longer reply body is cut off and reported as an error.
    std::size_t maxReplyBytes = 1u << 20;
};

struct HttpResponse {
    // Empty when a reply (of any status) was read in full; else what went wrong.
    std::string error;
    long status = 0;
    std::string contentType;
    std::string body;
};

// One blocking HTTPS exchange at a time, from a worker thread. Implementations verify the
// server's certificate and host name, follow no redirects, and end every exchange within the
// configured time-outs.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse Perform(const HttpRequest& request) = 0;
    // Makes a running exchange end soon (with an error); for shutting down.
    void Cancel() { cancelled_.store(true); }

protected:
    const std::atomic<bool>& cancelFlag() const { return cancelled_; }

private:
    std::atomic<bool> cancelled_{false};
};

// The HTTPS transport of this build, or null when it was built without one.
std::unique_ptr<HttpTransport> CreateHttpsTransport(const StoreSettings& settings);

}  // namespace platform
