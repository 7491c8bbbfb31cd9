#!/usr/bin/python3
"""The release archive for scripts/release: make it, check it, compare two.

  release_archive.py make ZIP FOLDER EPOCH GUIDE PROGRAM...
  release_archive.py check ZIP FOLDER EPOCH VERSION GUIDE PROGRAM... [--forbid TEXT]...
  release_archive.py compare ZIP ZIP

The archive holds FOLDER/ with the programs, the guide and SHA256SUMS, in that
order, every entry dated EPOCH (UTC) with fixed permissions, so that the same
inputs give the same bytes.
"""
import hashlib
import io
import os
import struct
import subprocess
import sys
import tempfile
import time
import zipfile

GUIDE_NAME = "使用说明.txt"
SUMS_NAME = "SHA256SUMS"
# Windows subsystems in the PE optional header.
GUI, CONSOLE = 2, 3
SUBSYSTEM_OF = {"zel.exe": GUI, "keytalk.exe": GUI, "zelcal.exe": CONSOLE}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def guide_bytes(path):
    """The guide as shipped: a byte-order mark so that every Notepad reads it
    as UTF-8, and CRLF line ends for the Notepads before Windows 10."""
    text = read(path).decode("utf-8")
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def sums_bytes(programs):
    return "".join(
        f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in programs
    ).encode("ascii")


def entries(folder, guide, program_paths):
    programs = [(os.path.basename(p), read(p)) for p in program_paths]
    return (
        [(folder + "/", None)]
        + [(f"{folder}/{name}", data) for name, data in programs]
        + [(f"{folder}/{GUIDE_NAME}", guide_bytes(guide)),
           (f"{folder}/{SUMS_NAME}", sums_bytes(programs))]
    )


def zip_time(epoch):
    # DOS times have no zone and count seconds in twos: the commit's time in
    # UTC, rounded down, and none before 1980.
    t = time.gmtime(max(int(epoch), 315532800))
    return (*t[:5], t[5] - t[5] % 2)


def make(zip_path, folder, epoch, guide, program_paths):
    stamp = zip_time(epoch)
    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        for name, data in entries(folder, guide, program_paths):
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the permissions below count
            if data is None:
                info.external_attr = (0o40755 << 16) | 0x10  # folder
                archive.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data, compresslevel=9)
    os.replace(zip_path + ".part", zip_path)


# --- check -----------------------------------------------------------------


class Pe:
    """The few fields of a PE file that the release promises."""

    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        self.machine, sections, self.timestamp = struct.unpack_from("<HHI", data, pe + 4)
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        self.magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if self.magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        for i in range(sections):
            at = optional + optional_size + 40 * i
            size, rva, raw_size, raw = struct.unpack_from("<IIII", data, at + 8)
            self.sections.append((rva, max(size, raw_size), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"rva {rva:#x} in no section")

    def version_block(self):
        """The data of the first RT_VERSION (16) resource."""
        base = self.offset(self.resource_rva)

        def entries_at(at):
            named, ids = struct.unpack_from("<HH", self.data, at + 12)
            return [struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                    for i in range(named + ids)]

        for name, target in entries_at(base):
            if name == 16 and target & 0x80000000:
                at = base + (target & 0x7FFFFFFF)
                while True:
                    _, target = entries_at(at)[0]
                    if not target & 0x80000000:
                        break
                    at = base + (target & 0x7FFFFFFF)
                rva, size = struct.unpack_from("<II", self.data, base + target)
                return self.data[self.offset(rva):self.offset(rva) + size]
        raise ValueError("no version resource")


def version_of(block, key):
    """A StringFileInfo value (UTF-16, 32-bit aligned after its key)."""
    marker = key.encode("utf-16-le") + b"\0\0"
    at = block.find(marker)
    if at < 0:
        return None
    at += len(marker)
    at += -at % 4
    end = at
    while block[end:end + 2] != b"\0\0":
        end += 2
    return block[at:end].decode("utf-16-le")


def check(zip_path, folder, epoch, version, guide, program_paths, forbidden):
    faults = []
    expected = entries(folder, guide, program_paths)
    with zipfile.ZipFile(zip_path) as archive:
        infos = archive.infolist()
        listing = [(i.filename, i.file_size) for i in infos]
        wanted = [(name, 0 if data is None else len(data)) for name, data in expected]
        if listing != wanted:
            faults.append(f"listing {listing}, expected {wanted}")
        for info in infos:
            mode = info.external_attr >> 16
            if info.date_time != zip_time(epoch):
                faults.append(f"{info.filename}: dated {info.date_time}")
            if mode not in (0o40755, 0o100644):
                faults.append(f"{info.filename}: mode {mode:o}")
        bad = archive.testzip()
        if bad:
            faults.append(f"{bad}: damaged")
        if faults:
            return faults
        with tempfile.TemporaryDirectory() as unpacked:
            archive.extractall(unpacked)
            top = os.path.join(unpacked, folder)
            sums = subprocess.run(["sha256sum", "--strict", "-c", SUMS_NAME], cwd=top,
                                  capture_output=True, text=True)
            if sums.returncode != 0:
                faults.append("sha256sum -c SHA256SUMS: " + sums.stdout + sums.stderr)
            listed = [line.split("  ", 1)[1] for line in read(os.path.join(top, SUMS_NAME))
                      .decode().splitlines()]
            if listed != list(SUBSYSTEM_OF):
                faults.append(f"SHA256SUMS lists {listed}")
            text = read(os.path.join(top, GUIDE_NAME))
            if not text.startswith(b"\xef\xbb\xbf") or b"\n" in text.replace(b"\r\n", b""):
                faults.append(f"{GUIDE_NAME}: not UTF-8 with a BOM and CRLF lines")
            numbers = tuple(int(n) for n in version.split(".")) + (0,)
            for name, subsystem in SUBSYSTEM_OF.items():
                data = read(os.path.join(top, name))
                faults += [f"{name}: {f}" for f in check_program(data, subsystem, numbers,
                                                                version, forbidden)]
    return faults


def check_program(data, subsystem, numbers, version, forbidden):
    faults = []
    try:
        pe = Pe(data)
        if (pe.machine, pe.magic) != (0x14C, 0x10B):
            faults.append(f"not PE32 i386 (machine {pe.machine:#x}, magic {pe.magic:#x})")
        if pe.subsystem != subsystem:
            faults.append(f"subsystem {pe.subsystem}, expected {subsystem}")
        if pe.timestamp != 0:
            faults.append(f"link time {pe.timestamp} in the header")
        block = pe.version_block()
        fixed = block.find(struct.pack("<I", 0xFEEF04BD))
        if fixed < 0:
            raise ValueError("no fixed version information")
        ms, ls, pms, pls = struct.unpack_from("<IIII", block, fixed + 8)
        file_version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        product_version = (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF)
        if file_version != numbers or product_version != numbers:
            faults.append(f"fixed version {file_version}/{product_version}, expected {numbers}")
        for key in ("FileVersion", "ProductVersion"):
            if version_of(block, key) != version:
                faults.append(f"{key} {version_of(block, key)!r}, expected {version!r}")
    except (ValueError, struct.error) as e:
        faults.append(f"unreadable PE: {e}")
    for text in forbidden:
        # A very short folder name would turn up in any program by chance.
        if len(text) >= 8 and text.encode() in data:
            faults.append(f"holds the build path {text}")
    return faults


def compare(first, second):
    """Names of the entries (and the archive itself) that differ."""
    differ = []
    with zipfile.ZipFile(first) as a, zipfile.ZipFile(second) as b:
        names = list(dict.fromkeys(a.namelist() + b.namelist()))
        for name in names:
            if name not in a.namelist() or name not in b.namelist() or a.read(name) != b.read(name):
                differ.append(name)
    if read(first) != read(second):
        differ.append(os.path.basename(first))
    return differ


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "make":
        zip_path, folder, epoch, guide, *programs = argv[2:]
        make(zip_path, folder, epoch, guide, programs)
        return 0
    if command == "check":
        args = argv[2:]
        forbidden = [args[i + 1] for i, a in enumerate(args) if a == "--forbid"]
        args = [a for i, a in enumerate(args) if a != "--forbid" and (i == 0 or args[i - 1] != "--forbid")]
        zip_path, folder, epoch, version, guide, *programs = args
        faults = check(zip_path, folder, epoch, version, guide, programs, forbidden)
        for fault in faults:
            print(f"release check: {fault}", file=sys.stderr)
        return 1 if faults else 0
    if command == "compare":
        differ = compare(argv[2], argv[3])
        for name in differ:
            print(f"differs: {name}")
        return 1 if differ else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
