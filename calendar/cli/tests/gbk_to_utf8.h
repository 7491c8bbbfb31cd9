// The tests' own GBK to UTF-8, by iconv: what they expect of zelcal's output
// is converted apart from zelcal's converter.
#pragma once

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>
#include <vector>

inline std::string Utf8(const std::string& gbk)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    std::vector<char> in(gbk.begin(), gbk.end());
    std::string out(gbk.size() * 2 + 4, '\0');
    char* src = in.data();
    size_t srcLeft = in.size();
    char* dst = out.data();
    size_t dstLeft = out.size();
    size_t done = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<size_t>(-1)) << "not GBK: " << gbk;
    out.resize(out.size() - dstLeft);
    return out;
}
