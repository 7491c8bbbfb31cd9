// printf-style formatting into a std::string (texts stay GBK bytes).
//
// This folder holds the small portable helpers of every floor above the
// engine, the window layers' too: this formatting, the one UTF-8 decoder
// (utf8.h) and the whole-file write's algorithm that zelcal and win32/ share
// (whole_file.h).
#pragma once

#include <string>

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
