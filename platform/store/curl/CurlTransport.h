#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/HttpTransport.h"

namespace platform {

struct CurlLibrary;

// HTTPS through libcurl: only the https protocol, the peer's certificate checked against the
// configured CA file (or the system's) and its host name checked, no redirects, a connect and
// a whole-request time-out, the reply body bounded. Without libcurl every request fails, with
// the reason.
class CurlTransport final : public HttpTransport {
public:
    CurlTransport(std::filesystem::path caFile, double connectTimeoutSeconds,
                  double requestTimeoutSeconds);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpResponse Perform(const HttpRequest& request) override;

private:
    const std::filesystem::path caFile_;
    const long connectTimeoutMs_;
    const long requestTimeoutMs_;
    const CurlLibrary* library_ = nullptr;
    // Why libcurl is not there (empty when it is).
    std::string unavailable_;
    void* curl_ = nullptr;
};

std::unique_ptr<HttpTransport> CreateCurlTransport(const std::filesystem::path& caFile,
                                                   double connectTimeoutSeconds,
                                                   double requestTimeoutSeconds);

}  // namespace platform
