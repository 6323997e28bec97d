#!/usr/bin/env python3
"""Whether the pixels of a window on the X server are those of a picture file.

    tests/window_pixels.py WINDOW PICTURE.png

WINDOW is the X window's id; exits 0 when the window is as large as the picture and shows it
pixel for pixel, 1 when it does not (saying where), 2 when it cannot tell. The window's own
pixels, as the X server holds them, rather than a picture the program writes of itself: they are
what it sent. Reads the PNG with libpng's simplified API and the window with Xlib, through ctypes.
"""

import ctypes
import ctypes.util
import sys


class PngImage(ctypes.Structure):
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32),
                ("width", ctypes.c_uint32), ("height", ctypes.c_uint32),
                ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


# The head of Xlib's XImage, as far as the pixels' layout.
class XImageHead(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


def cannot(why):
    print(f"window_pixels: {why}", file=sys.stderr)
    sys.exit(2)


PNG_IMAGE_VERSION = 1
PNG_FORMAT_RGB = 2  # PNG_FORMAT_FLAG_COLOR, 8 bits a channel
Z_PIXMAP = 2
LSB_FIRST = 0


def read_png(path):
    png = ctypes.CDLL(ctypes.util.find_library("png16"))
    image = PngImage(version=PNG_IMAGE_VERSION)
    if not png.png_image_begin_read_from_file(ctypes.byref(image), path.encode()):
        cannot(f"cannot read {path}: {image.message.decode()}")
    image.format = PNG_FORMAT_RGB
    pixels = ctypes.create_string_buffer(image.width * image.height * 3)
    if not png.png_image_finish_read(ctypes.byref(image), None, pixels, 0, None):
        cannot(f"cannot read {path}: {image.message.decode()}")
    return image.width, image.height, pixels.raw


def read_window(window):
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        cannot("cannot open the display")
    root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
    w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
    if not x11.XGetGeometry(display, window, *(ctypes.byref(v) for v in
                                               (root, x, y, w, h, border, depth))):
        cannot(f"no window {window:#x}")
    image = x11.XGetImage(display, window, 0, 0, w.value, h.value, 0xFFFFFF, Z_PIXMAP)
    if not image:
        cannot("cannot read the window")
    head = XImageHead.from_address(image)
    if head.bits_per_pixel != 32 or head.byte_order != LSB_FIRST:
        cannot("the X server's pixels are not 32-bit BGRX")
    raw = ctypes.string_at(head.data, head.bytes_per_line * head.height)
    rows = [raw[r * head.bytes_per_line:r * head.bytes_per_line + head.width * 4]
            for r in range(head.height)]
    bgrx = b"".join(rows)
    rgb = bytearray(len(bgrx) // 4 * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = bgrx[2::4], bgrx[1::4], bgrx[0::4]
    return head.width, head.height, bytes(rgb)


def main():
    if len(sys.argv) != 3:
        cannot("usage: window_pixels.py WINDOW PICTURE.png")
    shown = read_window(int(sys.argv[1], 0))
    wanted = read_png(sys.argv[2])
    if shown[:2] != wanted[:2]:
        print(f"the window is {shown[0]} x {shown[1]}, the picture {wanted[0]} x {wanted[1]}")
        return 1
    if shown[2] != wanted[2]:
        first = next(i for i, (a, b) in enumerate(zip(shown[2], wanted[2])) if a != b) // 3
        print(f"the window differs from the picture first at {first % shown[0]}, "
              f"{first // shown[0]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
