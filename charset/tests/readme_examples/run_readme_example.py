#!/usr/bin/env python3
"""run_readme_example.py EXPECTED PROGRAM...

Runs PROGRAM (with its emulator, if any) and fails unless it exits 0 and
prints EXPECTED, the output the README shows for it. Line ends are compared
as LF: a Windows program's text-mode output ends its lines with CR LF.
"""
import pathlib
import subprocess
import sys


def main() -> None:
    expected = pathlib.Path(sys.argv[1]).read_text(encoding="utf-8")
    run = subprocess.run(sys.argv[2:], stdout=subprocess.PIPE, check=False)
    got = run.stdout.decode("utf-8", "replace").replace("\r\n", "\n")
    sys.stdout.write(got)
    if got != expected:
        sys.exit("the output is not the one the README shows:\n" + expected)
    if run.returncode != 0:
        sys.exit(f"the example exited with status {run.returncode}")


if __name__ == "__main__":
    main()
