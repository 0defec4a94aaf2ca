/*
 * Swaps spdlog's default logger for one that writes to a ring buffer, and puts the earlier one
 * back on destruction. The swap is global, so nested captures must end in reverse order.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace game::test {

// Routes the default logger into memory for the lifetime of the capture.
class LogCapture {
public:
    // The buffer holds the last 64 messages; older ones are dropped.
    LogCapture()
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)),
          previous_(spdlog::default_logger()) {
        sink_->set_pattern("%l: %v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        // The lowest level, so nothing is filtered out.
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each line as "level: message".
    std::vector<std::string> lines() const {
        std::vector<std::string> lines = sink_->last_formatted();
        for (std::string& line : lines) {
            // Formatted messages carry the platform's line ending, which may be one or two
            // characters.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
                line.pop_back();
            }
        }
        return lines;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace game::test
