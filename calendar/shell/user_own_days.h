// The user's own days' file that zel's dialog edits (UserOwnDaysFilePath(),
// %APPDATA%\zel\纪念日.txt), and the own days read again once it is saved.
#pragma once

#include "own_days.h"
#include "user_files.h"

#include <string>
#include <vector>

// The file as the dialog opens it: its days (each with its line), and the
// bytes they were read from, against which the edit is made.
struct OwnDaysForEdit {
    std::string path; // UTF-8; empty when the system names no zel folder
    FileRead result = FileRead::Missing;
    std::string bytes;   // Read: the whole file
    std::wstring reason; // TooLarge or Failed: why it could not be read
    std::vector<OwnDay> days;
};
OwnDaysForEdit ReadOwnDaysForEdit();

// The dialog's list written into the file that was read (see
// EditOwnDaysFile: the lines it did not change stay). The folder is made if
// missing and the file replaced whole or not at all; a file that is no
// longer as it was read is left alone, so that nothing written meanwhile is
// lost. Returns empty, or why nothing was written in the system's words (or
// why the file cannot be rewritten, EditOwnDaysFile's reason).
std::wstring SaveOwnDays(const OwnDaysForEdit& read, const std::vector<OwnDay>& days);

// The own days as the user's files now give them, read as at start-up.
COwnDays ReloadOwnDays();
