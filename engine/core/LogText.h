#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Text from outside (a stored value, a host message, a network reply) made safe to log: control
// characters, backslashes and bytes that are not UTF-8 become \xNN escapes, and past `maxBytes`
// the text is cut with "...", so a hostile value can neither forge log lines nor flood the log.
std::string LogSafe(std::string_view text, std::size_t maxBytes = 200);

}  // namespace engine
