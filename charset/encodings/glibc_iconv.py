"""glibc's iconv through its C interface, for the generator beside this file
and for the tests that hold the reference to the same codec: a whole text
in one call, no shell, no command line. convert() gives the output bytes, or
None where iconv refuses the input."""
import ctypes
import ctypes.util
import sys


class Iconv:
    """glibc iconv through its C interface: one unit at a time, no shell."""

    def __init__(self):
        libc = ctypes.CDLL(ctypes.util.find_library("c"))
        libc.iconv_open.restype = ctypes.c_void_p
        libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.iconv.restype = ctypes.c_size_t
        libc.iconv.argtypes = [ctypes.c_void_p] * 5
        libc.iconv_close.argtypes = [ctypes.c_void_p]
        self.libc = libc

    def convert(self, source, target, data):
        libc = self.libc
        cd = libc.iconv_open(target.encode(), source.encode())
        if cd in (None, ctypes.c_void_p(-1).value):
            sys.exit("iconv has no %s to %s" % (source, target))
        src = ctypes.create_string_buffer(data, len(data) + 1)
        dst = ctypes.create_string_buffer(len(data) * 8 + 16)
        src_at, src_left = ctypes.c_void_p(ctypes.addressof(src)), ctypes.c_size_t(len(data))
        dst_at, dst_left = ctypes.c_void_p(ctypes.addressof(dst)), ctypes.c_size_t(len(dst))
        failed = ctypes.c_size_t(-1).value
        done = libc.iconv(cd, ctypes.byref(src_at), ctypes.byref(src_left),
                          ctypes.byref(dst_at), ctypes.byref(dst_left)) != failed
        done = done and libc.iconv(cd, None, None, ctypes.byref(dst_at),
                                   ctypes.byref(dst_left)) != failed
        libc.iconv_close(cd)
        if not done or src_left.value:
            return None
        return dst.raw[:len(dst) - dst_left.value]
