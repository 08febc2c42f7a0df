#pragma once

// For targets whose reader tells every damaged input on stderr: at thousands of inputs a second
// that is gigabytes of log an hour and a write for each input. The sanitizers and the fuzzer
// report through the descriptor, not through the stream, so nothing of theirs is lost.
#include <cstdio>
#include <sys/types.h>

namespace fuzzquiet {

// A stream that takes every byte and keeps none.
inline FILE* Quiet() {
    static FILE* quiet = [] {
        cookie_io_functions_t discard{};
        discard.write = [](void*, const char*, size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
        return fopencookie(nullptr, "w", discard);
    }();
    return quiet;
}

// The game's messages go to Quiet() while it lives.
class QuietStderr {
public:
    QuietStderr() : saved(stderr) { stderr = Quiet(); }
    ~QuietStderr() { stderr = saved; }
    QuietStderr(QuietStderr const&) = delete;
    QuietStderr& operator=(QuietStderr const&) = delete;

private:
    FILE* saved;
};

}  // namespace fuzzquiet
