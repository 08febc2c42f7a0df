/*
 * Keeps one log file for the whole process, so the static methods need no object.
 */
#include "net/modes/LanEventLog.h"

#include <chrono>

namespace {

std::FILE* g_log = nullptr;

}  // namespace

bool LanEventLog::Open(std::string const& path)
{
    // An earlier log is closed first; if the new file cannot be opened, the log stays closed.
    Close();
    g_log = std::fopen(path.c_str(), "w");
    return g_log != nullptr;
}

void LanEventLog::Close()
{
    if (g_log != nullptr)
        std::fclose(g_log);
    g_log = nullptr;
}

bool LanEventLog::IsOpen() { return g_log != nullptr; }

void LanEventLog::Write(long frame, char const* what, std::string const& fields)
{
    if (g_log == nullptr)
        return;
    double const seconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::fprintf(g_log, "%ld %.3f %s%s%s\n", frame, seconds, what, fields.empty() ? "" : " ", fields.c_str());
    // Flushed per line, so lines already written outlast a killed process.
    std::fflush(g_log);
}
