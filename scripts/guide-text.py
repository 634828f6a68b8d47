#!/usr/bin/env python3
"""Writes the user's guide (Markdown) as plain text for Notepad: CRLF line ends, and a UTF-8 byte
order mark when the text is not plain ASCII (it holds Japanese), so that Notepad reads it right.

Links keep their text and the address in brackets, pictures become "(picture: caption)", and the
Markdown marks for emphasis and code go.

Usage: guide-text.py GUIDE.md README.txt"""
import re
import sys


def plain(line):
    if re.fullmatch(r"\|[-| ]+\|", line):
        return []  # a table's rule line
    line = re.sub(r"!\[([^\]]*)\]\([^)]*\)", r"(picture: \1)", line)
    line = re.sub(r"\[([^\]]+)\]\((https?://[^)]+)\)", r"\1 <\2>", line)
    line = re.sub(r"\[([^\]]+)\]\([^)]*\)", r"\1", line)
    line = re.sub(r"\*\*([^*]+)\*\*", r"\1", line)
    line = line.replace("`", "")
    heading = re.match(r"(#+)\s+(.*)", line)
    if heading:
        title = heading.group(2)
        rule = "=" if len(heading.group(1)) == 1 else "-"
        return [title, rule * len(title)]
    return [line]


def main(source, target):
    with open(source, encoding="utf-8") as f:
        lines = [out for line in f.read().splitlines() if not line.startswith("```") for out in plain(line)]
    text = "\r\n".join(lines).rstrip() + "\r\n"
    data = text.encode("utf-8")
    if not text.isascii():
        data = b"\xef\xbb\xbf" + data
    with open(target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(*sys.argv[1:])
