// Window tests under the address sanitizer: SDL unloads the X and GL libraries it opened when
// its last window closes, and the GL driver, D-Bus and fontconfig hold blocks until the process
// ends, so the leak check reports memory of code it can no longer name. It is off for the window
// test programs only; every headless test keeps it. Include from one source file per program.
#pragma once

extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}
