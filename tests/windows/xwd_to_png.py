"""Writes the screen of an Xvfb started with -fbdir as a PNG.

Xvfb keeps its screen in DIR/Xvfb_screen0 as an XWD image, so a screenshot
needs no X client and no image package: python3 xwd_to_png.py XWD PNG.
Only the TrueColor layout Xvfb uses at depth 24 (32 bits a pixel) is read.
"""
import struct
import sys
import zlib


def main(xwd_path, png_path):
    with open(xwd_path, "rb") as f:
        data = f.read()
    # The header is 25 32-bit fields; its byte order is the writer's, told by
    # the version field, which is always 7.
    order = ">" if struct.unpack_from(">I", data, 4)[0] == 7 else "<"
    h = struct.unpack_from(order + "25I", data, 0)
    header_size, width, height = h[0], h[4], h[5]
    pixel_order = "<" if h[7] == 0 else ">"  # byte_order: 0 is LSBFirst
    bits_per_pixel, bytes_per_line = h[11], h[12]
    masks, ncolors = h[14:17], h[19]
    if bits_per_pixel != 32:
        raise SystemExit(f"{xwd_path}: {bits_per_pixel} bits a pixel, only 32 are read")
    shifts = [(m & -m).bit_length() - 1 for m in masks]
    offset = header_size + 12 * ncolors
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        line = struct.unpack_from(f"{pixel_order}{width}I", data, offset + y * bytes_per_line)
        for pixel in line:
            rows.extend(((pixel & m) >> s) & 0xFF for m, s in zip(masks, shifts))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
    with open(png_path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
