#!/usr/bin/env python3
"""Writes CHANGELOG.md as a Debian changelog, one entry for each release.

    changelog.py CHANGELOG.md SOURCE_PACKAGE MAINTAINER

A release is a '## [VERSION] - YYYY-MM-DD' heading; its '### Group' headings
become items of their own, its '- ' items their sub-items, its paragraphs
items. The entry's date is the release's, at midnight UTC, so the package
built from one source is the same whenever it is built; a later release of
the same day comes a minute after the one before it, as each entry must be
newer than the last.
"""
import datetime
import email.utils
import re
import sys
import textwrap

RELEASE = re.compile(r"^## \[(?P<version>[^]]+)\] - (?P<date>\d{4}-\d{2}-\d{2})$")


def releases(lines):
    """(version, date, lines of its text) for each release, in the file's order."""
    found, body = [], None
    for line in lines:
        match = RELEASE.match(line)
        if match:
            body = []
            found.append((match["version"], match["date"], body))
        elif line.startswith("## "):
            body = None
        elif body is not None:
            body.append(line)
    return found


def paragraphs(lines):
    """(kind, text): 'group' for a ### heading, 'item' for a - item, 'text' else."""
    kind, words = None, []
    for line in lines + [""]:
        stripped = line.strip()
        starts = stripped.startswith("### ") or stripped.startswith("- ") or not stripped
        if starts and words:
            yield kind, " ".join(words)
            kind, words = None, []
        if stripped.startswith("### "):
            yield "group", stripped[4:]
        elif stripped.startswith("- "):
            kind, words = "item", [stripped[2:]]
        elif stripped:
            kind = kind or "text"
            words.append(stripped)


def plain(text):
    return re.sub(r"\[([^]]+)\]\([^)]+\)", r"\1", text).replace("`", "")


def entry(source, version, when, lines, maintainer):
    out = [f"{source} ({version}) unstable; urgency=medium", ""]
    for kind, text in paragraphs(lines):
        text = plain(text)
        if kind == "item":
            out += textwrap.wrap(text, 79, initial_indent="    - ", subsequent_indent="      ")
        else:
            out += textwrap.wrap(text + (":" if kind == "group" else ""), 79,
                                 initial_indent="  * ", subsequent_indent="    ")
    out += ["", f" -- {maintainer}  {email.utils.format_datetime(when)}", ""]
    return "\n".join(out)


def main():
    changelog, source, maintainer = sys.argv[1:4]
    with open(changelog, encoding="utf-8") as f:
        lines = f.read().splitlines()
    found = releases(lines)
    times, earlier = [], {}
    for _, date, _ in reversed(found):
        midnight = datetime.datetime.fromisoformat(date).replace(tzinfo=datetime.timezone.utc)
        times.append(midnight + datetime.timedelta(minutes=earlier.get(date, 0)))
        earlier[date] = earlier.get(date, 0) + 1
    entries = [entry(source, v, when, body, maintainer)
               for (v, _, body), when in zip(found, reversed(times))]
    if not entries:
        sys.exit(f"{changelog}: no release heading ('## [VERSION] - YYYY-MM-DD')")
    sys.stdout.write("\n".join(entries))


if __name__ == "__main__":
    main()
