#pragma once

#include <chrono>
#include <thread>

namespace testsupport {

// Polls done until it holds or ten seconds passed, however busy the machine; answers done().
// The pause only paces the polling: what a test waits for is what done() can see.
template <class Done, class Pause = std::chrono::milliseconds>
bool Eventually(Done done, Pause pause = std::chrono::milliseconds(1))
{
    auto const until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(pause);
    return done();
}

}  // namespace testsupport
