#include "platform/store/curl/CurlTransport.h"

#include <mutex>

#include <curl/curl.h>

namespace platform {
namespace {

struct Transfer {
    HttpResponse* response;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (transfer.response->body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer.response->body.append(data, bytes);
    return bytes;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Transfer*>(user)->cancelled->load() ? 1 : 0;
}

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

CurlTransport::CurlTransport(std::filesystem::path caFile, double connectTimeoutSeconds,
                             double requestTimeoutSeconds)
    : caFile_(std::move(caFile)),
      connectTimeoutMs_(Milliseconds(connectTimeoutSeconds)),
      requestTimeoutMs_(Milliseconds(requestTimeoutSeconds)) {
    InitialiseCurlOnce();
    curl_ = curl_easy_init();
}

CurlTransport::~CurlTransport() {
    if (curl_ != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(curl_));
    }
}

HttpResponse CurlTransport::Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* const curl = static_cast<CURL*>(curl_);
    if (curl == nullptr) {
        response.error = "the HTTP library could not be started";
        return response;
    }
    Transfer transfer{&response, request.maxReplyBytes, false, &cancelFlag()};

    curl_easy_reset(curl);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) {
        headers = curl_slist_append(headers, line.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A store on this machine is never reached through a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, requestTimeoutMs_);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(request.maxReplyBytes));
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (const char* type = nullptr;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        response.contentType = type;
    }
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error =
            "the reply is larger than " + std::to_string(request.maxReplyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        if (errorText[0] != '\0') {
            response.error += std::string(": ") + errorText;
        }
    }
    if (!response.error.empty()) {
        response.body.clear();
    }
    return response;
}

std::unique_ptr<HttpTransport> CreateCurlTransport(const std::filesystem::path& caFile,
                                                   double connectTimeoutSeconds,
                                                   double requestTimeoutSeconds) {
    return std::make_unique<CurlTransport>(caFile, connectTimeoutSeconds, requestTimeoutSeconds);
}

}  // namespace platform
