// Interrupts: SIGINT, SIGTERM, SIGHUP and SIGQUIT, and on Windows every
// console control event (Ctrl-C, Ctrl-Break, the closing of the console,
// logoff, shutdown). The command stops at once, removes the temporary file
// it is writing, says what it leaves behind, and exits with 128 plus the
// signal's number (130 for SIGINT, as shells expect; on Windows Ctrl-C
// counts as SIGINT, Ctrl-Break as SIGBREAK, 21, and the other events as
// SIGTERM).
//
// The work is done inside the handler, so that a command blocked in a read
// or a write stops too; the output streams' buffers are not flushed.
//
// Under Wine a SIGQUIT ends the main thread with status 0, and SIGTERM and
// SIGHUP end the process before any handler of a Windows program runs. So
// on Windows a second thread watches the main one: should it end before
// the command is done, the command stops as for SIGQUIT (131). A temporary
// left by a process that ended outright is removed by the next run onto the
// same file.
#ifndef NELKACONV_TOOL_INTERRUPTS_H
#define NELKACONV_TOOL_INTERRUPTS_H

namespace tool {
class Directory;
}

namespace tool::interrupts {

// Interrupts are handled while it lives; its end is the command's.
class Installed {
  public:
    Installed();
    ~Installed();
    Installed(const Installed &) = delete;
    Installed &operator=(const Installed &) = delete;
};

// What an interrupt from now on says after "interrupted" (null for
// nothing), and the temporary it removes (the name `temporary` in
// `directory`, which outlives the next call).
void Expect(const char *note);
void Expect(const Directory &directory, const char *temporary, const char *note);

// Holds interrupts off while it lives, around the steps that must not be
// cut apart: a rename and forgetting the name it renamed.
class Hold {
  public:
    Hold();
    ~Hold();
    Hold(const Hold &) = delete;
    Hold &operator=(const Hold &) = delete;
};

} // namespace tool::interrupts

#endif
