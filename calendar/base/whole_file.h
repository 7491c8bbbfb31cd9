// The whole-file write that both systems share: a temporary file of a short
// unique name is created new in the target's folder, written, made durable
// and closed, then put in the target's place; on any failure it is removed,
// so nothing half-written is left under any name. The system's calls come in
// a class of operations. Portable (no system header): the Linux zelcal uses
// it too.
#pragma once

#include <cstdint>
#include <string_view>

namespace whole_file {

// Tries of temporary names before giving up: each clash is another run's
// temporary file of the same moment.
constexpr int kTemporaryNameTries = 100;

// ".zelcal-" and eight hex digits: a name no other run picks at the same
// moment (state seeded by the process id and a clock, mixed by splitmix64,
// stepped on each clash).
template <class String> String TemporaryName(std::uint64_t& state)
{
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    String name;
    for (char c : std::string_view(".zelcal-"))
        name += static_cast<typename String::value_type>(c);
    for (int shift = 28; shift >= 0; shift -= 4)
        name += static_cast<typename String::value_type>("0123456789abcdef"[(z >> shift) & 0xF]);
    return name;
}

// Ops gives the system's calls, each returning its Error (0 for success):
//   typename String, Error, File (an owner that closes on destruction)
//   String FolderOf(const String& path)     the folder part with its separator
//   Error CreateNew(const String&, File&)   exclusive create; IsClash tells a taken name
//   bool IsClash(Error)
//   Error WriteAll(File&, std::string_view)
//   Error Finish(File&)                     on disk (and, on POSIX, the mode)
//   Error Close(File&)
//   Error Replace(const String& temporary, const String& target)
//   void Remove(const String&)              after a failure; may keep a file that a
//                                           replace stopped halfway left as the only copy
//   Error ClashError()                      every name was taken
template <class Ops>
typename Ops::Error WriteViaTemporary(Ops& ops, const typename Ops::String& target,
                                      std::string_view bytes, std::uint64_t seed)
{
    const typename Ops::String folder = ops.FolderOf(target);
    typename Ops::String temporary;
    typename Ops::File file;
    bool created = false;
    for (int i = 0; i < kTemporaryNameTries && !created; ++i) {
        temporary = folder + TemporaryName<typename Ops::String>(seed);
        const typename Ops::Error error = ops.CreateNew(temporary, file);
        if (error == 0)
            created = true;
        else if (!ops.IsClash(error))
            return error;
    }
    if (!created)
        return ops.ClashError();
    typename Ops::Error error = ops.WriteAll(file, bytes);
    if (error == 0)
        error = ops.Finish(file);
    const typename Ops::Error closed = ops.Close(file);
    if (error == 0)
        error = closed;
    if (error == 0)
        error = ops.Replace(temporary, target);
    if (error != 0)
        ops.Remove(temporary);
    return error;
}

} // namespace whole_file
