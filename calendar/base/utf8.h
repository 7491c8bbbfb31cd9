// UTF-8 read one character at a time, strictly: the decoder every portable
// text of ours uses (holiday files, arguments, terminal widths).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The character that starts at text[i], with i moved past it; nothing, with
// i moved one byte on, where no well-formed character starts (a stray or
// missing continuation byte, an overlong form, a surrogate, anything past
// U+10FFFF). Precondition: i < text.size().
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& i);
