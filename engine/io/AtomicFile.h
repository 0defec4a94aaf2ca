#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces `target` with `bytes` so that a reader sees either the old file or the whole new one,
// even across a crash or power loss: the bytes go to a temporary file in the same folder, are
// flushed to the device, and the temporary file is renamed over the target. Missing parent
// folders are created. On failure the old file is left as it was, the temporary file is removed,
// `*error` (when given) says why, and the result is false.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error);

// Removes the temporary files a write of `target` left behind when the process was killed in
// the middle of it ("<name>.tmp-XXXXXX" beside it). Returns how many were removed.
int RemoveStaleTemporaries(const std::filesystem::path& target);

// Whether files can be written in `folder` (created when missing): a small probe file is
// written, flushed and removed. On failure `*error` (when given) says why.
bool CheckFolderWritable(const std::filesystem::path& folder, std::string* error);

}  // namespace engine
