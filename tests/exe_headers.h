// For the program tests: what a built executable's headers and manifest say
// to Windows.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// read is true only once both the headers and the resource module loaded; a file Windows cannot
// map as an image keeps the header fields, but read stays false.
struct ExeHeaders {
    bool read = false;
    WORD subsystemMajor = 0;
    WORD subsystemMinor = 0;
    WORD dllCharacteristics = 0;
    std::string manifest; // resource 1 of type RT_MANIFEST
};

inline ExeHeaders ReadExeHeaders(const std::wstring& path)
{
    ExeHeaders headers;
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos = {};
    // A missing or unreadable file gives an empty vector and ends here with read false.
    if (bytes.size() < sizeof dos)
        return headers;
    memcpy(&dos, bytes.data(), sizeof dos);
    // The fields below sit at the same place in 32- and 64-bit optional headers.
    const size_t optional = dos.e_lfanew + 4 + sizeof(IMAGE_FILE_HEADER);
    // The optional header starts after the 4-byte PE signature and the 20-byte file header, and
    // the last field read, two bytes at 70, needs 72 bytes: with e_lfanew 128, optional is 152 and
    // the file needs 224 bytes.
    if (optional + 72 > bytes.size())
        return headers;
    memcpy(&headers.subsystemMajor, &bytes[optional + 48], 2);
    memcpy(&headers.subsystemMinor, &bytes[optional + 50], 2);
    memcpy(&headers.dllCharacteristics, &bytes[optional + 70], 2);

    HMODULE hExe = LoadLibraryExW(path.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!hExe)
        return headers;
    // Type 24 is RT_MANIFEST; a missing manifest leaves manifest empty, yet read is still true.
    if (HRSRC hRes = FindResourceW(hExe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(hExe, hRes)));
        if (data)
            headers.manifest.assign(data, SizeofResource(hExe, hRes));
    }
    FreeLibrary(hExe);
    headers.read = true;
    return headers;
}

// Windows 7, 8, 8.1, and 10 and 11.
inline const char* const kSupportedOsIds[] = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"};
