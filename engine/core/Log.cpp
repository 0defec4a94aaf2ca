/*
 * Builds one logger over a console sink and an optional file sink and makes it spdlog's default,
 * so later spdlog calls anywhere go through it.
 */
#include "engine/core/Log.h"

#include <memory>
#include <vector>

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {

void InitLogging(std::string_view level, const std::filesystem::path& file) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    std::string fileError;
    if (!file.empty()) {
        try {
            constexpr std::size_t kMaxBytes = 2 * 1024 * 1024;
            sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(),
                                                                                   kMaxBytes, 2));
        } catch (const spdlog::spdlog_ex& e) {
            // The message is kept until the new logger is installed, so the warning below is
            // written through it. A file that cannot be opened therefore costs only the file sink,
            // not the whole log.
            fileError = e.what();
        }
    }
    auto logger = std::make_shared<spdlog::logger>("squadrun", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::from_str(std::string(level)));
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // Warnings and worse are flushed at once instead of waiting in a buffer.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    if (!fileError.empty()) {
        spdlog::warn("log file '{}' cannot be opened ({}); logging to the console only",
                     file.string(), fileError);
    }
}

}  // namespace engine
