// Interrupts: SIGINT, SIGTERM and SIGHUP, and on Windows Ctrl-C, Ctrl-Break
// and the closing of the console. The command stops at once, removes the
// temporary file it is writing, says what it leaves behind, and exits with
// 128 plus the signal's number (130 for SIGINT, as shells expect; on
// Windows Ctrl-C counts as SIGINT, Ctrl-Break as SIGBREAK, 21, and the
// console's end as SIGTERM).
//
// The work is done inside the handler, so that a command blocked in a read
// or a write stops too; the output streams' buffers are not flushed.
#ifndef NELKACONV_TOOL_INTERRUPTS_H
#define NELKACONV_TOOL_INTERRUPTS_H

namespace tool::interrupts {

void Install();

// What an interrupt from now on removes (a file name, or null for none) and
// what it says after "interrupted" (null for nothing).
void Expect(const char *temporary, const char *note);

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
