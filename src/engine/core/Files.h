// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Writes `text` to a temporary file beside `path`, makes it durable and renames it over `path`:
// readers see the old file or the new one, never a mix. On failure the old file stays, the
// temporary file is removed, and `error` says why (the system's reason).
// Only a regular file (or none) is replaced so: a link is followed and the file it names is
// replaced, the link kept; a FIFO or a device node, or a link to one, is written in place, as a
// stream; a folder or a socket is refused.
bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error);

// Whether the two paths name one file: the same path spelt otherwise, or a link to the other.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace engine
