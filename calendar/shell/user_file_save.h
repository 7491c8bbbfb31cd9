// What zel's own dialogs share when they write one of the user's files in
// the user's zel folder (%APPDATA%\zel\): the folder made, the file read
// first, our GBK texts in the file's UTF-8. Messages in the system's words.
#pragma once

#include "user_files.h"

#include <string>
#include <string_view>

// Empty once the folder of target (a file in the user's zel folder) is
// there, made if missing; else why not. An empty target: the system names
// no such folder.
std::wstring MakeUserZelFolder(const std::string& target);

// Why a file could not be read (read.result TooLarge or Failed).
std::wstring ReadFaultText(const UserFileRead& read);

// Writes bytes whole into target (win32::WriteWholeFile). Empty, or why
// not in the system's words, naming any file that a failure left holding
// the only copy of the new or the old text.
std::wstring WriteUserFile(const std::string& target, std::string_view bytes);

// Our own texts are whole GBK characters: the conversion cannot fail.
std::string Utf8FromGbk(std::string_view gbk);
