#!/usr/bin/env python3
"""extract_readme_example.py README NAME OUTPUT

Writes the fenced block that follows the line "<!-- example: NAME -->" in
README to OUTPUT, as it stands there, so that what a reader copies is what
the tests build. OUTPUT is rewritten only when the block changed.
"""
import pathlib
import sys


def extract(readme: str, name: str) -> str:
    lines = readme.splitlines(keepends=True)
    marker = f"<!-- example: {name} -->"
    for at, line in enumerate(lines):
        if line.strip() == marker:
            break
    else:
        sys.exit(f"{marker} is not in the README")
    if at + 1 >= len(lines) or not lines[at + 1].startswith("```"):
        sys.exit(f"no fenced block right after {marker}")
    block = []
    for line in lines[at + 2:]:
        if line.rstrip("\n") == "```":
            return "".join(block)
        block.append(line)
    sys.exit(f"the block after {marker} is not closed")


def main() -> None:
    readme, name, output = sys.argv[1:]
    text = extract(pathlib.Path(readme).read_text(encoding="utf-8"), name)
    out = pathlib.Path(output)
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
