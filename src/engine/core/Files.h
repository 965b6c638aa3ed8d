// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Writes `text` to a temporary file beside `path`, makes it durable and renames it over `path`:
// readers see the old file or the new one, never a mix. On failure the old file stays, the
// temporary file is removed, and `error` says why (the system's reason).
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

}  // namespace engine
