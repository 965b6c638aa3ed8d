// The program run as a user runs it, in a folder of its own, for the command-line tests.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace command_process {

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

// A clean folder named after the running test, under `group` beside the golden work folder.
inline std::filesystem::path FreshWorkFolder(const std::string& group) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path work =
      std::filesystem::path(RR_GOLDEN_WORK_DIR).parent_path() / group / info->name();
  std::filesystem::remove_all(work);
  std::filesystem::create_directories(work);
  return work;
}

// Runs the program with `args` inside `work`; `env` goes before the program, such as
// "RR_ADS_STATE_URL=http://...". Runs at the same time in one folder each name their own
// `errName` for the error stream.
inline Outcome RunProgram(const std::filesystem::path& work, const std::string& args,
                          const std::string& env = "", const std::string& errName = "stderr.txt") {
  const std::filesystem::path err = work / errName;
  const std::string command = "cd '" + work.string() + "' && " + env + " '" RR_RUNNER_RACE "' " +
                              args + " 2>'" + err.string() + "'";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadFile(err);
  return run;
}

// Waits, at most `seconds`, until `done` holds; says whether it did.
inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The program started and left running, as a player leaves a game open: its input is a pipe
// written line by line, its output is read as it comes. `prefix` goes between the environment
// and the program (e.g. a command that runs it as another user).
class Running {
 public:
  Running(const std::filesystem::path& work, const std::string& args, const std::string& env,
          const std::string& errName, const std::string& prefix = "")
      : err_(work / errName) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    const std::string command = "cd '" + work.string() + "' && " + env + " exec " + prefix +
                                " '" RR_RUNNER_RACE "' " + args + " 2>'" + err_.string() + "'";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ~Running() {
    if (pid_ > 0 && !finished_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    CloseInput();
    if (out_ >= 0) ::close(out_);
  }

  bool Write(const std::string& text) {
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == ssize_t(text.size());
  }
  void CloseInput() {
    if (in_ >= 0) ::close(in_);
    in_ = -1;
  }
  // Waits, at most `seconds`, until the standard output holds `text` after what earlier waits
  // found.
  bool WaitForOutput(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (const size_t at = out.find(text, seen_); at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || ReadSome(int(left.count())) != kRead) return false;
    }
  }
  std::string Err() const { return ReadFile(err_); }
  // Lets the input end, reads the rest and waits for the exit (killed after `seconds`).
  Outcome Finish(double seconds = 60) {
    CloseInput();
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      const int got = left.count() > 0 ? ReadSome(int(left.count())) : kTimedOut;
      if (got == kTimedOut) ::kill(pid_, SIGKILL);
      if (got != kRead) break;
    }
    int status = 0;
    ::waitpid(pid_, &status, 0);
    finished_ = true;
    Outcome run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = out;
    run.err = Err();
    return run;
  }

  std::string out;  // the standard output so far

 private:
  static constexpr int kRead = 1, kEnded = 0, kTimedOut = -1;
  // Whether some output came, the output ended, or nothing came within `ms`.
  int ReadSome(int ms) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return kTimedOut;
    char buffer[4096];
    const ssize_t n = ::read(out_, buffer, sizeof buffer);
    if (n <= 0) return kEnded;
    out.append(buffer, size_t(n));
    return kRead;
  }

  std::filesystem::path err_;
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  size_t seen_ = 0;
  bool finished_ = false;
};

}  // namespace command_process
