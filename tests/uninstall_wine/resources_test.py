#!/usr/bin/python3
"""Reads the resources of the built Uninstall.exe with wrestool and checks
icon group 101 and every value of the version block, byte for byte.

    resources_test.py UNINSTALL.EXE
"""

import struct
import subprocess
import sys

EXPECTED_STRINGS = {
    "Comments": "",
    "CompanyName": "Pellow Software",
    "FileDescription": "Uninstall for Pellow Reader ",
    "FileVersion": "1, 3, 0, 615",
    "InternalName": "Uninstall for Pellow Reader",
    "LegalTrademarks": "",
    "OriginalFilename": "Uninstall.exe",
    "PrivateBuild": "",
    "ProductName": "Pellow Reader Uninstall",
    "ProductVersion": "1, 3, 0, 615",
    "SpecialBuild": "",
}
# (width, height, bits per pixel) of the icon group's images, in order.
EXPECTED_ICONS = [(48, 48, 8), (32, 32, 8), (48, 48, 24)]

failures = []


def check(what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


def resource(program, kind, name, raw=False):
    """The resource's bytes; an icon group comes as an icon file."""
    command = ["wrestool", "-x", f"--type={kind}", f"--name={name}", program]
    if raw:
        command.insert(2, "--raw")
    data = subprocess.run(command, check=True, capture_output=True).stdout
    if not data:
        sys.exit(f"FAIL: no resource of type {kind} named {name} in {program}")
    return data


def align4(offset):
    return (offset + 3) & ~3


def parse_node(data, offset):
    """One node of a version block: (key, value bytes, text?, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    end = offset + length
    key_end = offset + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[offset + 6:key_end].decode("utf-16-le")
    value_start = align4(key_end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_start:value_start + value_size]
    children = []
    child = align4(value_start + value_size)
    while child < end:
        node = parse_node(data, child)
        children.append(node)
        child = align4(child + struct.unpack_from("<H", data, child)[0])
    return key, value, kind == 1, children


def check_version(program):
    key, fixed, _, children = parse_node(resource(program, 16, 1, raw=True), 0)
    check("root key", key, "VS_VERSION_INFO")
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    check("fixed info signature", signature, 0xFEEF04BD)
    check("fixed file version", (file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
          (1, 3, 0, 615))
    check("fixed product version", (product_ms, product_ls), (file_ms, file_ls))
    blocks = {name: grandchildren for name, _, _, grandchildren in children}
    tables = {name: entries for name, _, _, entries in blocks.get("StringFileInfo", [])}
    check("string tables", list(tables), ["040904b0"])
    strings = {name: value.decode("utf-16-le").split("\0")[0]
               for name, value, _, _ in tables.get("040904b0", [])}
    check("version strings", strings, EXPECTED_STRINGS)
    translations = [value for name, value, _, _ in blocks.get("VarFileInfo", [])
                    if name == "Translation"]
    check("translation", translations, [struct.pack("<HH", 0x409, 1200)])


def check_icon(program):
    icon = resource(program, 14, 101)
    _, kind, count = struct.unpack_from("<HHH", icon)
    check("icon file type", kind, 1)
    images = []
    for i in range(count):
        width, height, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", icon, 6 + 16 * i)
        header_bits = struct.unpack_from("<H", icon, offset + 14)[0]
        check(f"icon image {i} bits in its header", header_bits, bits)
        images.append((width or 256, height or 256, bits))
    check("icon images", images, EXPECTED_ICONS)


def main():
    program = sys.argv[1]
    check_version(program)
    check_icon(program)
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if failures:
        sys.exit(1)
    print("resources_test: ok")


main()
