/*
 * Turns faults found in the user's files into text. ReportFileFaults writes each fault as a line
 * on standard error, telling files that could not be read apart from faults inside a read file.
 * ReadCheckedFile loads a file or standard input for a check and throws BadInput when that fails.
 * PrintFileFaults writes a checked file's faults through the output.
 */
#include "cli_user_files.h"

#include "arguments.h"
#include "shown_argument.h"

namespace {

// "PATH:LINE: reason", or "PATH: reason" for a text refused as a whole.
std::string FaultPlace(const std::string& path, int line)
{
    return line > 0 ? path + ":" + std::to_string(line) + ": " : path + ": ";
}

// Why a file was not read, after "cannot read PATH: ".
std::string ReadFailure(FileRead read, const std::string& error)
{
    static_assert(kMaxUserFileBytes == 1 << 20, "the text names the limit");
    // Any result other than Missing or TooLarge shows the error text that the read returned.
    return read == FileRead::Missing    ? "no such file"
           : read == FileRead::TooLarge ? "larger than 1 MiB"
                                        : error;
}

} // namespace

void ReportFileFaults(const std::vector<UserFileFault>& faults, const GbkToUtf8& toUtf8,
                      CStandardStream& standardError)
{
    for (const UserFileFault& fault : faults) {
        if (fault.read != FileRead::Read) {
            standardError.Write("zelcal: cannot read " + fault.path + ": " +
                                ReadFailure(fault.read, fault.error) + "\n");
        } else {
            // The reason arrives as GBK and is converted to UTF-8 before it is written.
            standardError.Write("zelcal: " + FaultPlace(fault.path, fault.nLine) +
                                toUtf8(fault.reason) + "\n");
        }
    }
}

std::string ReadCheckedFile(const std::string& path)
{
    const bool standardInput = path == "-";
    UserFileRead read = standardInput ? ReadStandardInput() : ReadUserFile(path);
    if (read.result != FileRead::Read) {
        // Standard input is named in words, and any other path is passed through ShowArgument.
        throw BadInput{"cannot read " +
                       (standardInput ? std::string("standard input") : ShowArgument(path)) + ": " +
                       ReadFailure(read.result, read.error)};
    }
    return std::move(read.bytes);
}

void PrintFileFaults(COutput& out, const std::string& path, const std::vector<HolidayFault>& faults)
{
    // "-" means standard input, so kStandardInputName stands in its place.
    const std::string shownPath = path == "-" ? kStandardInputName : path;
    for (const HolidayFault& fault : faults) {
        out.PutUtf8(FaultPlace(shownPath, fault.nLine), ColorRole::Black, false);
        out.Put(fault.reason);
        out.NewLine();
    }
}
