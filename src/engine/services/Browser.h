// Opening an address in the system's browser or store app.
#pragma once

#include <string>
#include <vector>

namespace engine {

class IBrowser {
 public:
  virtual ~IBrowser() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

// No browser here: the address is only logged.
class LoggingBrowser : public IBrowser {
 public:
  void OpenUrl(const std::string& url) override;
};

class ScriptedBrowser : public IBrowser {
 public:
  std::vector<std::string> opened;
  void OpenUrl(const std::string& url) override { opened.push_back(url); }
};

}  // namespace engine
