/*
 * Output through kernel32 alone, for a host that may have no C runtime, and
 * the host's program, whose result is the exit status.
 */
#ifndef MSVC_HOST_EXAMPLE_SAY_H
#define MSVC_HOST_EXAMPLE_SAY_H

#ifdef __cplusplus
extern "C" {
#endif

__declspec(dllimport) void *__stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void *file, const void *bytes, unsigned long count,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

/* The zero-terminated text, to standard output. */
void Say(const char *text);
/* "name:" and the bytes in hex, or "name: " and the number, and a line end. */
void SayBytes(const char *name, const unsigned char *bytes, int count);
void SayNumber(const char *name, unsigned long number);

int HostMain(void);

#ifdef __cplusplus
}
#endif

#endif
