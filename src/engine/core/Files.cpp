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

namespace {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view text, std::string& error) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "write failed: " + Reason();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A FIFO or a device takes the text as a stream: there is nothing to replace.
bool WriteInPlace(const std::string& path, std::string_view text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + Reason();
    return false;
  }
  bool ok = WriteAll(fd, text, error);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = "close failed: " + Reason();
  }
  return ok;
}

bool ReplaceAtomically(const fs::path& target, std::string_view text, std::string& error) {
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string temp = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot create a file in " + dir.string() + ": " + Reason();
    return false;
  }
  bool ok = WriteAll(fd, text, error);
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
  if (ok && std::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = "cannot replace " + target.string() + ": " + Reason();
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// What the path names once its links are followed; a dangling link names the file it would make.
fs::path Resolved(const fs::path& path) {
  constexpr int kMaxHops = 40;
  std::error_code ec;
  fs::path at = path;
  for (int hop = 0; hop < kMaxHops && fs::is_symlink(fs::symlink_status(at, ec)); ++hop) {
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) break;
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  return at;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error) {
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  switch (status.type()) {
    case fs::file_type::directory:
      error = "is a folder";
      return false;
    case fs::file_type::fifo:
    case fs::file_type::character:
    case fs::file_type::block:
      return WriteInPlace(path, text, error);
    case fs::file_type::socket:
      error = "is a socket, not a file";
      return false;
    default:
      return ReplaceAtomically(Resolved(path), text, error);
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  // Files not made yet: the same place once links and "." or ".." are worked out.
  const fs::path x = fs::weakly_canonical(fs::absolute(Resolved(a), ec), ec);
  if (ec) return a == b;
  const fs::path y = fs::weakly_canonical(fs::absolute(Resolved(b), ec), ec);
  if (ec) return a == b;
  return x == y;
}

}  // namespace engine
