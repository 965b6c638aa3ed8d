// The program run as a user runs it, in a folder of its own, for the command-line tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
// "RR_ADS_STATE_URL=http://...".
inline Outcome RunProgram(const std::filesystem::path& work, const std::string& args,
                          const std::string& env = "") {
  const std::filesystem::path err = work / "stderr.txt";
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

}  // namespace command_process
