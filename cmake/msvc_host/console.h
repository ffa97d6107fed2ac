/*
 * What a test host without a C runtime needs from kernel32.dll, declared by
 * hand for both its builds (Microsoft's ABI and MinGW): writing to standard
 * output and error, and ending the process.
 */
#ifndef MSVC_HOST_CONSOLE_H
#define MSVC_HOST_CONSOLE_H

#ifdef __cplusplus
extern "C" {
#endif

__declspec(dllimport) void *__stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void *file, const void *bytes, unsigned long count,
                                              unsigned long *written, void *overlapped);
__declspec(dllimport) void __stdcall ExitProcess(unsigned int status);

/* Writes the zero-terminated text to standard output, or to standard error. */
void HostWrite(const char *text);
void HostWriteError(const char *text);
/* Writes "name: " and then the bytes in hex, and a line end. */
void HostWriteBytes(const char *name, const unsigned char *bytes, int count);
/* Writes "name: " and then the number in decimal, and a line end. */
void HostWriteNumber(const char *name, long number);

/* The host's own program: its result is the exit status. */
int HostMain(void);

#ifdef __cplusplus
}
#endif

#endif
