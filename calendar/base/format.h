// printf-style formatting into a std::string (texts stay GBK bytes).
#pragma once

#include <string>

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
