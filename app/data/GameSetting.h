#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/data/DataRow.h"

// Persistent key-value data kept in one scrambled text file in the writable directory.
// A concrete setting says which lines it writes (GetSaveData) and how it reads them back
// (ParseSaveData); this base does the file, the scrambling and the line helpers.
class GameSetting {
public:
    virtual ~GameSetting() = default;

    // The whole plain text to save, as a new zero-terminated array owned by the caller
    // (delete[]).
    virtual char* GetSaveData() = 0;
    // Reads the unscrambled lines of a loaded file; the pointers may be split in place.
    virtual void ParseSaveData(std::vector<char*>& lines) = 0;

    // Reads the writable directory's fileName (a symbolic link there is followed, and the
    // backup and temporary files sit beside its target). A missing file without a previous
    // generation (a first run) changes nothing. A file that FindDamage refuses (an empty one
    // among them: the game never writes one) or that is larger than kMaxFileBytes is moved
    // aside (fileName + ".damaged-<time>") and the previous generation (fileName + ".bak") is
    // read instead when it is sound, as it is when the file is missing beside it; else nothing
    // changes. A file that is there but cannot be read is left where it is, and no Save
    // replaces it while it stays so. What happened is told on stderr, with how to mend it, and
    // kept in loadProblem and notice. Temporary files of saves that never finished are removed.
    void Load(char const* fileName);
    // Writes the scrambled save data over the writable directory's fileName: first to a
    // temporary file of this process, then renamed over it, so that a failed write keeps the
    // old file. The file replaced becomes fileName + ".bak". Saves of every game on the folder
    // take turns through a lock file. A file there that cannot be read is never replaced.
    // False when nothing was replaced: the reason is kept in
    // saveProblem, and a reason that differs from the last one is told on stderr and in notice.
    // The caller goes on; the next save tries again.
    bool Save(char const* fileName);

    // The short line for the player that the last Load or a newly failing Save left, emptied by
    // the call; "" when there is nothing new. The main screen shows it as a toast.
    std::string TakeNotice();

    // What the last Load did about a damaged or missing file, with the paths; "" when the file
    // was read as it stood or there was none (a first run).
    std::string loadProblem;
    // Why the last Save failed, in the system's words; "" after a save that worked.
    std::string saveProblem;

    // One line "key:a,b,c" (an empty list gives "key:").
    static void AppendDataIs(std::ostream& out, char const* key, std::vector<int> const& list);
    static void AppendDataIs(std::ostream& out, char const* key, int value);
    // Six significant digits, no trailing zeros, always with "." as decimal point.
    static void AppendDataIs(std::ostream& out, char const* key, float value);
    static void AppendDataIs(std::ostream& out, char const* key, bool value);

    // Appends the comma-separated integers of every row with that key, from the last row
    // to the first; the list is not emptied first.
    static void GetValueIs(char const* key, std::vector<DataRow> const& rows, std::vector<int>& list);
    // The value of the key's last row; 0, 0.0 or false when the key is missing or has no
    // value. Numbers out of range are clamped; a bool is true exactly when the number is 1.
    static int GetIntValue(char const* key, std::vector<DataRow> const& rows);
    static float GetFloatValue(char const* key, std::vector<DataRow> const& rows);
    static bool GetBoolValue(char const* key, std::vector<DataRow> const& rows);

    // A line split into key and value, in place.
    static DataRow SplitRow(char* line);
    // Text-to-number conversions that ignore the process locale: leading blanks and a sign
    // are accepted, reading stops at the first character that does not fit, no digits give
    // 0, and values beyond the type's range are clamped to it.
    static int ParseInt(char const* text);
    static float ParseFloat(char const* text);

    // The byte-wise scrambling of the file, and its reverse. Neither turns a text byte
    // into 0.
    static void Scramble(char* bytes, size_t length);
    static void Unscramble(char* bytes, size_t length);

    static constexpr char const* kBackupSuffix = ".bak";
    // No save the game writes comes near this; a larger file is damaged and never read whole.
    static constexpr size_t kMaxFileBytes = 1u << 20;
    static constexpr char const* kLockName = ".save.lock";
    // A save is written to fileName + kTemporaryInfix + <process id> before it is renamed.
    static constexpr char const* kTemporaryInfix = ".tmp.";

protected:
    // Why an unscrambled save text cannot be trusted ("is cut short", ...), "" when it can.
    // Load parses only texts that pass. Every text passes here.
    virtual std::string FindDamage(std::string const& text) const;
    // After a file was parsed: values that cannot be meant are brought back into range.
    virtual void RepairValues() {}

private:
    std::string notice;

    // Unscrambles the file's bytes in place and tells why they cannot be trusted, "" when
    // they can.
    std::string DamageOfFile(std::string& bytes) const;
    // Unscrambles and parses; nothing changes when the file is missing, cannot be read (why in
    // `damage`) or is damaged (the reason in `damage`).
    enum class FileState { kLoaded, kMissing, kDamaged, kUnreadable };
    FileState LoadFile(std::string const& path, std::string& damage);
    // The file a save name stands for in the writable directory, links followed.
    static std::string SavePath(char const* fileName);
};
