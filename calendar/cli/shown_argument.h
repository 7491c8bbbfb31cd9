// What an error message repeats of an argument: always one line, and short.
#pragma once

#include <string>
#include <string_view>

// The argument with control characters escaped (\n, \r, \t, \xHH for other
// bytes below 0x20 and DEL, \uHHHH for C1 controls and the line and paragraph
// separators), each byte that is no part of UTF-8 as \xHH, and, when it is
// longer than kShownArgumentMax characters, only its start and its end around
// an ellipsis (for a path, the folder's start and the file name).
std::string ShowArgument(std::string_view text);

constexpr size_t kShownArgumentMax = 60; // characters
