// zelcal -o FILE: the output written to a file as a whole, on Linux and on
// Windows alike (there through UTF-16 paths, in win32/).
#pragma once

#include <string>
#include <string_view>

// The output could not be written: zelcal prints the message as its one line
// on standard error and exits with status 1.
struct OutputFailed {
    std::string message;
};

// Writes bytes to the file named path (UTF-8). A regular file, or a missing
// one, is replaced only once the whole new text is written: a temporary file
// of a short unique name is created exclusively in the target's folder, then
// renamed over it, and removed on any failure, so nothing half-written is left
// under any name. A symbolic link is written through to its target; anything
// that is not a regular file (a device, a fifo) is written in place. Throws
// OutputFailed ("cannot write PATH: REASON").
void WriteOutputFile(const std::string& path, const std::string& bytes);

// Why a Windows path cannot be written as the file it seems to name; empty
// when it can. A ':' past the drive names a stream of another file
// ("10:30.txt" is the stream "30.txt" of a file "10"); a reserved device name
// with an extension ("con.txt") or the device namespace ("\\.\COM1") names a
// device. A bare device name (CON, NUL) is written in place, as a device.
// Portable, so that every tree tests it.
std::string WindowsNameFault(std::string_view path);
