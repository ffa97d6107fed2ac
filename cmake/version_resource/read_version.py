#!/usr/bin/env python3
"""Reads the version resource (VERSIONINFO) of Windows PE files, as Windows'
file properties show it: the fixed file and product versions and the strings.

    read_version.py FILE...                  prints each file's version
    read_version.py --expect 1.2.3 FILE...   fails unless every version is 1.2.3

The file is read as it lies on disk, through its resource directory, without
Windows: the layouts are those of the PE format and of VS_VERSIONINFO.
"""
import argparse
import struct
import sys

RT_VERSION = 16
FIXED_SIGNATURE = 0xFEEF04BD


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a PE file")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe : pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resources = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        table = optional + optional_size
        self.sections = [
            struct.unpack_from("<8xIIII", data, table + 40 * i) for i in range(sections)
        ]

    def offset(self, rva):
        for virtual_size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        raise ValueError(f"RVA {rva:#x} lies in no section")

    def resource(self, type_id):
        """The data of the first resource of the type (any name, any language)."""
        if self.resources == 0:
            return None
        base = self.offset(self.resources)
        entry = self._entry(base, base, type_id)
        if entry is None:
            return None
        for _ in range(2):  # name, then language
            entry = self._entry(base, entry, None)
        rva, size = struct.unpack_from("<II", self.data, entry)
        start = self.offset(rva)
        return self.data[start : start + size]

    def _entry(self, base, directory, wanted):
        named, numbered = struct.unpack_from("<12xHH", self.data, directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, directory + 16 + 8 * i)
            if wanted is None or (not name & 0x80000000 and name == wanted):
                return base + (target & 0x7FFFFFFF)
        return None


def nodes(block, at=0, end=None):
    """The VS_VERSIONINFO tree: (key, value bytes, is text, children) at each level."""
    end = len(block) if end is None else end
    while at + 6 <= end:
        length, value_length, text = struct.unpack_from("<HHH", block, at)
        if length == 0:
            break
        key_end = at + 6
        while block[key_end : key_end + 2] != b"\0\0":
            key_end += 2
        key = block[at + 6 : key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if text else value_length
        value = block[value_at : value_at + value_size]
        children_at = (value_at + value_size + 3) & ~3
        yield key, value, text, list(nodes(block, children_at, at + length))
        at = (at + length + 3) & ~3


def dotted(most, least):
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def version_of(path):
    with open(path, "rb") as f:
        block = Pe(f.read()).resource(RT_VERSION)
    if block is None:
        raise ValueError("no version resource")
    key, value, _, children = next(nodes(block))
    if key != "VS_VERSION_INFO":
        raise ValueError(f"version resource starts with {key!r}")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", value)
    if signature != FIXED_SIGNATURE:
        raise ValueError("no VS_FIXEDFILEINFO")
    info = {"file": dotted(file_ms, file_ls), "product": dotted(product_ms, product_ls)}
    for child_key, _, _, tables in children:
        if child_key == "StringFileInfo":
            for _, _, _, strings in tables:
                for name, text, _, _ in strings:
                    info[name] = text.decode("utf-16-le").rstrip("\0")
    return info


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--expect", help="the version every file must carry, as 1.2.3")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    failed = False
    for path in args.files:
        try:
            info = version_of(path)
        except (OSError, ValueError, struct.error, StopIteration) as error:
            print(f"{path}: {error}")
            failed = True
            continue
        print(f"{path}: " + ", ".join(f"{k} {v}" for k, v in info.items()))
        if args.expect:
            wanted = {
                "file": args.expect + ".0",
                "product": args.expect + ".0",
                "FileVersion": args.expect,
                "ProductVersion": args.expect,
            }
            for name, value in wanted.items():
                if info.get(name) != value:
                    print(f"{path}: {name} is {info.get(name)!r}, not {value!r}")
                    failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
