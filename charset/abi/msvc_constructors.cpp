// Constructors for hosts built with Microsoft's C++ ABI (i686), bound to their
// decorated names in nelkaconv.def; every other member is an alias there.
//
// The rule they follow: a constructor and a copy constructor are __thiscall
// (this in ECX, the copy's source on the stack, popped by the callee) and
// return this in EAX, where MSVC-compiled callers may take the new object's
// address from. GCC's constructors are __thiscall too but return nothing, so
// each shim constructs through GCC's constructor and returns this.
#include "nelkaconv.h"

#include <new>

// GCC applies thiscall to a free function as the rule above needs (this in
// ECX, the callee pops its stack arguments) but warns that it is unusual.
#pragma GCC diagnostic ignored "-Wattributes"
#define NELKACONV_THISCALL __attribute__((thiscall))

extern "C" {

// GCC's constructors of the base, by their symbols: an abstract class cannot
// be made with new, and the host's own derived class calls these.
NELKACONV_THISCALL void
gccCharsetStreamConstruct(CharsetStream *self) __asm__("__ZN13CharsetStreamC2Ev");
NELKACONV_THISCALL void
gccCharsetStreamCopy(CharsetStream *self,
                     const CharsetStream *other) __asm__("__ZN13CharsetStreamC2ERKS_");

NELKACONV_THISCALL CharsetStream *nelkaconv_msvc_CharsetStream_construct(CharsetStream *self) {
    gccCharsetStreamConstruct(self);
    return self;
}

NELKACONV_THISCALL CharsetStream *nelkaconv_msvc_CharsetStream_copy(CharsetStream *self,
                                                                    const CharsetStream *other) {
    gccCharsetStreamCopy(self, other);
    return self;
}

NELKACONV_THISCALL CharsetStreamOut *
nelkaconv_msvc_CharsetStreamOut_construct(CharsetStreamOut *self) {
    return ::new (static_cast<void *>(self)) CharsetStreamOut();
}

NELKACONV_THISCALL CharsetStreamOut *
nelkaconv_msvc_CharsetStreamOut_copy(CharsetStreamOut *self, const CharsetStreamOut *other) {
    return ::new (static_cast<void *>(self)) CharsetStreamOut(*other);
}

NELKACONV_THISCALL CharsetStreamIn *
nelkaconv_msvc_CharsetStreamIn_construct(CharsetStreamIn *self) {
    return ::new (static_cast<void *>(self)) CharsetStreamIn();
}

NELKACONV_THISCALL CharsetStreamIn *
nelkaconv_msvc_CharsetStreamIn_copy(CharsetStreamIn *self, const CharsetStreamIn *other) {
    return ::new (static_cast<void *>(self)) CharsetStreamIn(*other);
}

NELKACONV_THISCALL CharsetStreamUtf8Out *
nelkaconv_msvc_CharsetStreamUtf8Out_construct(CharsetStreamUtf8Out *self) {
    return ::new (static_cast<void *>(self)) CharsetStreamUtf8Out();
}

NELKACONV_THISCALL CharsetStreamUtf8Out *
nelkaconv_msvc_CharsetStreamUtf8Out_copy(CharsetStreamUtf8Out *self,
                                         const CharsetStreamUtf8Out *other) {
    return ::new (static_cast<void *>(self)) CharsetStreamUtf8Out(*other);
}

NELKACONV_THISCALL CharsetStreamUtf8In *
nelkaconv_msvc_CharsetStreamUtf8In_construct(CharsetStreamUtf8In *self) {
    return ::new (static_cast<void *>(self)) CharsetStreamUtf8In();
}

NELKACONV_THISCALL CharsetStreamUtf8In *
nelkaconv_msvc_CharsetStreamUtf8In_copy(CharsetStreamUtf8In *self,
                                        const CharsetStreamUtf8In *other) {
    return ::new (static_cast<void *>(self)) CharsetStreamUtf8In(*other);
}

NELKACONV_THISCALL CharsetTranscoder *
nelkaconv_msvc_CharsetTranscoder_construct(CharsetTranscoder *self, NelkaEncoding from,
                                           NelkaEncoding to, int options) {
    return ::new (static_cast<void *>(self)) CharsetTranscoder(from, to, options);
}

} // extern "C"
