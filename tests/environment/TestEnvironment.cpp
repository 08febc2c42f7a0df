// Compiled into every test program: the environment the tests need, set before main so that it
// holds however the program is started (ctest, by hand, under a debugger).
#include <cstdlib>

#ifndef GAME_TEST_ASSET_ROOT
#define GAME_TEST_ASSET_ROOT ""
#endif
#ifndef GAME_TEST_LSAN_SUPPRESSIONS
#define GAME_TEST_LSAN_SUPPRESSIONS ""
#endif

namespace {

struct TestEnvironment {
    TestEnvironment() {
        // No display and no sound card in CI: SDL renders offscreen and plays into nothing.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (GAME_TEST_ASSET_ROOT[0] != '\0') setenv("GAME_ASSET_ROOT", GAME_TEST_ASSET_ROOT, 0);
    }
};

const TestEnvironment kEnvironment;

}  // namespace

// The sanitizers ask for these before main runs. As for the smoke tests: the leak checker's
// thread walk can read a bogus dynamic-TLS record left by the GL driver and crash in its own
// tracer after the tests passed; not intercepting __tls_get_addr keeps that record out.
extern "C" const char* __asan_default_options() { return "detect_leaks=1:intercept_tls_get_addr=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
extern "C" const char* __lsan_default_options() {
    static const char* options = "suppressions=" GAME_TEST_LSAN_SUPPRESSIONS ":print_suppressions=0";
    return options;
}
