#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""make_man.py VERSION HELP.txt OUT.6

Writes the manual page from the program's own --help text, so the two never disagree: the usage
line, the description, one entry per option (continuation lines joined), and the lines after the
options (the keys) as their own section.
"""

import re
import sys


def roff(text):
    # Hyphens in option names must stay plain minus signs; a leading dot or quote is escaped.
    text = text.replace("\\", "\\\\").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    version, source, target = argv[1:]
    with open(source, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    if not lines or not lines[0].startswith("Usage: "):
        print(f"make_man: {source} does not start with a usage line", file=sys.stderr)
        return 1
    usage = lines[0][len("Usage: "):]
    description = []
    options = []  # [name, text]
    after = []
    for line in lines[1:]:
        m = re.match(r"^  (--\S+(?: [A-Z][A-Za-z.]*)?)\s+(.*)$", line)
        if m:
            options.append([m.group(1), m.group(2)])
        elif options and re.match(r"^\s{6,}\S", line) and not after:
            options[-1][1] += " " + line.strip()
        elif not options:
            if line.strip():
                description.append(line.strip())
        elif line.strip():
            after.append(line.strip())
    out = [f'.TH HAULIX 6 "" "haulix {version}" "Games"',
           ".SH NAME", "haulix \\- " + roff(description[0] if description else "a truck-driving game"),
           ".SH SYNOPSIS", ".B haulix", roff(usage.split(" ", 1)[1] if " " in usage else ""),
           ".SH DESCRIPTION"]
    out += [roff(d) for d in description]
    out.append(".SH OPTIONS")
    for name, text in options:
        flag, _, arg = name.partition(" ")
        out += [".TP", f"\\fB{roff(flag)}\\fR" + (f" \\fI{roff(arg)}\\fR" if arg else ""), roff(text)]
    if after:
        out.append(".SH KEYS")
        for line in after:
            out += [".PP", roff(line)]
    out += [".SH FILES", ".TP", "\\fI$XDG_DATA_HOME/haulix/\\fR",
            "progress, settings, best runs, and courses of your own in \\fIcourses/\\fR"]
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
