#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

namespace {
std::string Reason() {
  return std::strerror(errno);
}
}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    error = "is a folder";
    return false;
  }
  const fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a file in " + dir.string() + ": " + Reason();
    return false;
  }
  bool ok = true;
  size_t done = 0;
  while (ok && done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      error = "write failed: " + Reason();
    } else {
      done += static_cast<size_t>(n);
    }
  }
  // mkstemp makes the file private; the result is an ordinary file like any other written.
  if (ok && ::fchmod(fd, 0644) != 0) {
    ok = false;
    error = "cannot set the file's mode: " + Reason();
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = "fsync failed: " + Reason();
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "close failed: " + Reason();
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = "cannot replace " + path + ": " + Reason();
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace engine
