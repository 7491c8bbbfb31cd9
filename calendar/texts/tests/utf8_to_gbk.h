// UTF-8 test texts for the holiday file reader on Linux: literals as bytes,
// and the reader's UTF-8 to GBK conversion done by iconv.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

inline std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// False for text that is not UTF-8 or that GBK cannot hold.
inline bool IconvToGbk(std::string_view utf8, std::string& gbk)
{
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string in(utf8);
    std::string out(utf8.size() * 2 + 4, '\0'); // GBK takes at most two bytes a character
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    gbk = out;
    return ok;
}
