#pragma once

#include <atomic>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// A desktop file chooser program (zenity or kdialog) found on PATH and started without a
// shell, so that no file name or setting is ever read as a command.
class FileChooser {
public:
    // The chooser's command line (program path first), or empty when PATH holds none.
    static std::vector<std::string> FindCommand();

    // Runs command and blocks until it ends. The chosen path on success; "" when the user
    // cancelled or the program could not start. The child's id is in runningChild meanwhile,
    // so another thread may end it (Cancel).
    std::string Run(const std::vector<std::string>& command);
    // Ends a running chooser, by its process id only. Any thread.
    void Cancel();

private:
    // 0 while none runs. Written by Run, read by Cancel.
    std::atomic<pid_t> runningChild{0};
};

}  // namespace platform
