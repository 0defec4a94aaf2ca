/*
 * Sends requests one after another over a single reused libcurl handle. Each request resets the
 * handle, sets its options anew and runs to its end in the calling thread, while two callbacks
 * collect the body and watch the cancel flag. Failures come back as text in the response's error,
 * with the body emptied; an HTTP status such as 404 is not a failure here. The handle must not be
 * used by two threads at once.
 */
#include "platform/store/curl/CurlTransport.h"

#include "platform/store/curl/CurlLibrary.h"

namespace platform {
namespace {

// The state both callbacks share for one request. It lives on Perform's stack, which is enough
// because libcurl calls them only during easyPerform.
struct Transfer {
    HttpResponse* response;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 2 is kept and one of 3 ends the transfer.
    // The flag tells this stop from other write errors.
    if (transfer.response->body.size() + bytes > transfer.maxBytes) {
        transfer.tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer.response->body.append(data, bytes);
    return bytes;
}

// A non-zero result makes libcurl abort the transfer. It is also called while no data moves, so a
// stalled request can be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Transfer*>(user)->cancelled->load() ? 1 : 0;
}

// Rounds to the nearest millisecond: 0.25 seconds gives 250.
long Milliseconds(double seconds) {
    return static_cast<long>(seconds * 1000.0 + 0.5);
}

}  // namespace

CurlTransport::CurlTransport(std::filesystem::path caFile, double connectTimeoutSeconds,
                             double requestTimeoutSeconds)
    : caFile_(std::move(caFile)),
      connectTimeoutMs_(Milliseconds(connectTimeoutSeconds)),
      requestTimeoutMs_(Milliseconds(requestTimeoutSeconds)) {
    library_ = CurlLibrary::Load(&unavailable_);
    curl_ = library_ != nullptr ? library_->easyInit() : nullptr;
}

CurlTransport::~CurlTransport() {
    if (curl_ != nullptr) {
        library_->easyCleanup(static_cast<CURL*>(curl_));
    }
}

HttpResponse CurlTransport::Perform(const HttpRequest& request) {
    HttpResponse response;
    CURL* const curl = static_cast<CURL*>(curl_);
    if (curl == nullptr) {
        response.error = "the HTTP library could not be started";
        // Empty when libcurl loaded but gave no handle; the general message then stands alone.
        if (!unavailable_.empty()) {
            response.error += ": " + unavailable_;
        }
        return response;
    }
    const CurlLibrary& lib = *library_;
    Transfer transfer{&response, request.maxReplyBytes, false, &cancelFlag()};

    // Drops the last request's options, such as its method and body, but keeps open connections
    // for reuse.
    lib.easyReset(curl);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) {
        headers = lib.slistAppend(headers, line.c_str());
    }
    // easySetopt is variadic, so numbers must be passed with the exact type libcurl reads: long
    // (the L suffix) or curl_off_t.
    lib.easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    lib.easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    lib.easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) {
        lib.easySetopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    }
    lib.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A store on this machine is never reached through a proxy.
    lib.easySetopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    lib.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs_);
    lib.easySetopt(curl, CURLOPT_TIMEOUT_MS, requestTimeoutMs_);
    lib.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    lib.easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    lib.easySetopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    lib.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    lib.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Without this libcurl never calls Progress, and cancelling has no effect.
    lib.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    // Refuses early when the server announces a larger size; WriteBody enforces the limit when no
    // size is announced.
    lib.easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    if (request.method == "GET") {
        lib.easySetopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        lib.easySetopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl does not copy the body, so request.body must stay unchanged until easyPerform
        // returns. The explicit size lets it hold zero bytes.
        lib.easySetopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        lib.easySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
    }

    const CURLcode code = lib.easyPerform(curl);
    // The header list is only borrowed by the handle, so it can be freed no earlier than this.
    lib.slistFreeAll(headers);
    lib.easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // The text belongs to the handle and is copied before the next request resets it.
    if (const char* type = nullptr;
        lib.easyGetinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type != nullptr) {
        response.contentType = type;
    }
    // Tested first, since a stop by WriteBody also arrives as an error code and would be reported
    // as a plain write error.
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error =
            "the reply is larger than " + std::to_string(request.maxReplyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = lib.easyStrerror(code);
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
