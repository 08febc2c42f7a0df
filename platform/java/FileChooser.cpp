/*
 * Finds a desktop file dialog program, runs it as a child process and takes the path it prints on
 * standard output as the user's choice. FindCommand builds the argument list; Run starts it, reads
 * a pipe until its writing end is closed, then judges the exit status and the text. Run and Cancel
 * share only the atomic child id, which lets another thread end a dialog while Run blocks.
 */
#include "platform/java/FileChooser.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// The longest path a chooser may answer; anything longer is not a file name.
constexpr size_t kMaxAnswer = 4096;

std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return "";
    std::string dirs(path);
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty entry means the working directory, which we do not search.
        if (!dir.empty()) {
            std::string candidate = dir + (dir.back() == '/' ? "" : "/") + program;
            struct stat info;
            // The regular-file test matters because X_OK also succeeds on a directory that may be
            // searched.
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return "";
}

}  // namespace

std::vector<std::string> FileChooser::FindCommand()
{
    std::string zenity = FindOnPath("zenity");
    if (!zenity.empty())
        return {zenity, "--file-selection", "--title=Choose a photo",
                "--file-filter=Pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
    std::string kdialog = FindOnPath("kdialog");
    if (!kdialog.empty())
        return {kdialog, "--title", "Choose a photo", "--getopenfilename", ".", "*.png *.jpg *.jpeg"};
    return {};
}

std::string FileChooser::Run(const std::vector<std::string>& command)
{
    if (command.empty())
        return "";
    int fds[2];
    if (pipe(fds) != 0)
        return "";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn does not search PATH, so command[0] must be a path; it returns an error number
    // instead of setting errno.
    const int spawned = posix_spawn(&child, command[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or read would never report the end of the
    // output.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return "";
    }
    runningChild = child;

    std::string answer;
    char buffer[512];
    for (;;) {
        ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // Reading goes on past the limit so that the child does not block on a full pipe, but
        // storing stops: at most 4096 + 512 = 4608 bytes are kept, enough for the length test
        // below to refuse them.
        if (answer.size() < kMaxAnswer + 1)
            answer.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    // Cleared before the child is reaped: until then its id cannot be reused, so Cancel
    // never reaches another process.
    runningChild = 0;

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    if (answer.empty() || answer.size() > kMaxAnswer || answer.find('\n') != std::string::npos)
        return "";
    return answer;
}

void FileChooser::Cancel()
{
    const pid_t child = runningChild;
    // The test keeps out 0, for which kill would signal the caller's whole process group.
    if (child > 0)
        kill(child, SIGTERM);
}

}  // namespace platform
