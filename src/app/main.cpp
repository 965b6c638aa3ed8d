// The game's command line. The headless race arrives with the race director.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::puts("runner-race: headless race game\nUsage: runner-race [--help]");
      return 0;
    }
  }
  std::puts("runner-race: nothing to run yet (see --help)");
  return 0;
}
