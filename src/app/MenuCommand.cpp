/*
 * Opens the script, then the saved data, then walks the menus and saves, in that order. A script
 * that cannot be opened ends the command before saved data is touched, and a menu run ended by a
 * bad line still saves before its error is told. The outcome is carried out of the run in a few
 * local values, because the exit code is chosen after the save.
 */
#include "app/MenuCommand.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "app/CommandLine.h"
#include "content/runs/MenuRun.h"
#include "content/runs/RaceRun.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "ui/Language.h"

namespace {

// An unset seed means a fresh random one, an unset dataDir the default folder, and an empty script
// the standard input.
struct MenuArgs {
  std::optional<uint32_t> seed;
  std::optional<std::string> dataDir;
  std::string language;
  std::string script;
  bool verbose = false;
  bool debug = false;
  bool recordButton = false;
};

MenuArgs& Args() {
  static MenuArgs args;
  return args;
}

// "English" and the names the game reads a device language from; any other name would
// silently mean English.
bool KnownLanguage(const std::string& name) {
  // LanguageFromSystem gives EN for English and for names it does not know, so EN alone proves
  // nothing. English is therefore matched here by itself, with case, blanks, underscores and
  // hyphens ignored: ENG-LISH folds to english.
  std::string folded;
  // The cast matters for non-ASCII names: tolower is undefined for a negative char other than EOF.
  for (char c : name)
    if (c != ' ' && c != '_' && c != '-')
      folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded == "english" || GameUI::LanguageFromSystem(name) != GameUI::Language::EN;
}

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  // Without the flush, output to a pipe would sit in a buffer, and a program driving the script
  // through stdin would not see a step's screen in time.
  std::fflush(stdout);
}

}  // namespace

CLI::App* AddMenuCommand(CLI::App& app) {
  MenuArgs& a = Args();
  CLI::App* menu = app.add_subcommand(
      "menu",
      "Walks the game's real menus headless. The scene loads, the loading screen plays and the "
      "main menu comes up; then each line of the script runs: press <n|path>, type <path> "
      "<text>, toggle <path> on|off, slide <path> <value>, wait <seconds>, until <panel> "
      "[seconds], quit. After each step it prints [<panel>], the shown texts and the numbered "
      "controls a tap could reach. Time is simulated; an autopilot taps for your runner.");
  menu->add_option("--script", a.script, "read the commands from this file (default: stdin)")
      ->check(CLI::ExistingFile);
  menu->add_option("--seed", a.seed, "seed of every random draw (default: a fresh one, printed)");
  menu->add_option(
          "--data-dir", a.dataDir,
          "folder of the saved data (default: " + engine::Prefs::DefaultDirectory().string() + ")")
      ->check(cli::NonEmpty());
  menu->add_option("--lang", a.language,
                   "the device language by its system name, such as English, Turkish, German, "
                   "\"Chinese Simplified\" (default: $RR_LANGUAGE, else English)")
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            return KnownLanguage(text)
                       ? std::string()
                       : "no language \"" + engine::Excerpt(text) +
                             "\" (English, Turkish, Russian, Chinese, Chinese Simplified, "
                             "Chinese Traditional, Korean, Japanese, Portuguese, German, French, "
                             "Spanish, Italian)";
          },
          "NAME"));
  menu->add_flag("--debug", a.debug,
                 "add the debug settings panel, opened by the main menu's Debug button");
  menu->add_flag("--record-button", a.recordButton,
                 "turn the tunable RecordOn on, so that the main menu offers the world-record "
                 "screens");
  menu->add_flag("--verbose", a.verbose, "show the game's log on the error stream");
  return menu;
}

int RunMenuCommand() {
  const MenuArgs& a = Args();
  engine::Log::SetEchoToStderr(a.verbose);
  std::ifstream file;
  if (!a.script.empty()) {
    file.open(a.script);
    if (!file) {
      std::fprintf(stderr, "runner-race menu: cannot read the script %s\n",
                   engine::Excerpt(a.script, cli::kShownPathChars).c_str());
      return cli::kBadOptions;
    }
  }
  std::istream& in = a.script.empty() ? std::cin : file;

  cli::OpenSavedData("menu", a.dataDir, a.verbose);
  content::MenuOptions options;
  // The optional is tested, not its value, so --seed 0 is kept as 0; a fresh seed is printed below
  // and can be given again with --seed.
  options.seed = a.seed ? *a.seed : std::random_device{}();
  options.language = a.language;
  options.debug = a.debug;
  options.recordButton = a.recordButton;
  Print("saved data: " + engine::Prefs::FilePath().string());
  Print("seed " + std::to_string(options.seed) + ", autopilot taps where the AI would");

  content::MenuStep end;
  std::string stopped;
  std::string saved;
  bool loaded = false;
  {
    // The braces end run before the save; end, stopped and saved are declared outside because they
    // are read after it.
    content::MenuRun run(options, Print);
    loaded = run.Loaded();
    if (loaded) {
      run.PrintScreen();
      end = content::RunMenuScript(run, in, stopped);
    }
    // Taken whether or not loading finished, as the save follows in both cases.
    saved = run.SavedLine();
  }
  // What the game did before a bad line is kept, as a player's progress would be.
  // The file as written, with what other runs saved too.
  if (!cli::SaveDataAndShow("menu", a.verbose, saved)) return cli::kSaveFailed;
  // Reached after a successful save; a failed one has already returned kSaveFailed, even if the
  // script also had a bad line.
  Print(saved);
  if (!loaded) {
    std::fprintf(stderr, "runner-race menu: the loading screen did not finish\n");
    return cli::kFailed;
  }
  if (end.kind == content::MenuStep::Kind::Bad) {
    std::fprintf(stderr, "runner-race menu: %s\n", stopped.c_str());
    return cli::kBadOptions;
  }
  if (end.kind == content::MenuStep::Kind::NotShown) {
    std::fprintf(stderr, "runner-race menu: %s\n", stopped.c_str());
    return cli::kFailed;
  }
  return cli::kOk;
}
