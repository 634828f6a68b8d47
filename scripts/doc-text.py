#!/usr/bin/env python3
"""Writes one of the docs (Markdown) as plain text for Notepad: CRLF line ends, paragraphs and list
items wrapped at 80 columns, and a UTF-8 byte order mark when the text is not plain ASCII (the
guide holds Japanese), so that Notepad reads it right. Japanese counts two columns a character,
may break between any two of its characters (not before a closing mark), and its lines meet with no
space when a paragraph's source lines are joined.

Pictures go (a text cannot show them), tables become columns when they fit and a block per row
when they do not, code keeps its lines, and the Markdown marks for emphasis and code go. A link
keeps its text, with a web address in brackets; a link to another doc becomes the name that doc has
in the download (--link guide.md=README.txt), or says it is in Drevon's source; "<version>" becomes
the release's version (--version 1.1.0), so the text names the files as they are.

Usage: doc-text.py [--link DOC.md=NAME ...] [--version VERSION] SOURCE.md TARGET.txt"""
import argparse
import re
import textwrap
import unicodedata

WIDTH = 80
UNBROKEN = "\x00"  # a space that wrapping keeps
# Japanese marks and small kana that never begin a line; after a closing mark no space is needed.
NO_LINE_START = "、。，．）」』！？：ーぁぃぅぇぉっゃゅょァィゥェォッャュョ"
CLOSING = "、。）」』！？："
NO_LINE_END = "（「『"


def is_wide(char):
    return unicodedata.east_asian_width(char) in "WF"


def columns(text):
    return sum(2 if is_wide(c) else 1 for c in text)


def joined(lines):
    """A paragraph's source lines as one: with a space between them, none between two Japanese ones
    or after a Japanese closing mark."""
    out = ""
    for line in (l.strip() for l in lines):
        close = out and line and is_wide(out[-1]) and (is_wide(line[0]) or out[-1] in CLOSING)
        out += ("" if not out or close else " ") + line
    return out


def inline(text, links):
    def link(match):
        label, target = match.group(1), match.group(2)
        if re.match(r"https?://", target):
            return "%s <%s>" % (label, target)
        doc = target.split("/")[-1]
        name = links.get(doc, "%s in the docs of Drevon's source" % doc)
        return name if label in (target, doc, "docs/" + doc) else "%s (%s)" % (label, name)

    text = re.sub(r"\[([^\]]+)\]\(([^)]*)\)", link, text)
    text = re.sub(r"\*\*([^*]+)\*\*", r"\1", text)
    text = re.sub(r"(?<![A-Za-z_])\*([^*\s`]+?)\*", r"\1", text)  # *k*, not ZANTRY_*
    # A command or a setting in code marks stays on one line.
    return re.sub(r"`([^`]*)`", lambda m: m.group(1).replace(" ", UNBROKEN), text)


def wrap(text, first="", rest=""):
    if any(is_wide(c) for c in text):
        lines = wrap_wide(text, first, rest)
    else:
        lines = textwrap.wrap(text, WIDTH, initial_indent=first, subsequent_indent=rest,
                              break_long_words=False, break_on_hyphens=False) or [""]
    return [l.replace(UNBROKEN, " ") for l in lines]


def wrap_wide(text, first, rest):
    """Wraps text with Japanese in it: a line breaks at a space or beside a Japanese character."""
    tokens = re.findall(r" +|[^ ]", text)
    words = []  # a run of narrow characters, or one wide character; None for a space
    for token in tokens:
        if token.startswith(" "):
            words.append(None)
        elif is_wide(token) or not words or words[-1] is None or is_wide(words[-1][-1]):
            words.append(token)
        else:
            words[-1] += token
    lines, indent, line, spaced = [], first, [], False  # line: (gap, word) pairs
    for word in words:
        if word is None:
            spaced = bool(line)
            continue
        gap = " " if spaced else ""
        if line and columns(indent + "".join(g + w for g, w in line) + gap + word) > WIDTH:
            # A mark that cannot begin a line takes the character before it along, and an opening
            # mark goes with what it opens.
            bound = word[0] in NO_LINE_START or line[-1][1] in NO_LINE_END
            carried = line.pop() if bound and len(line) > 1 and not gap else None
            lines.append(indent + "".join(g + w for g, w in line))
            indent, line, gap = rest, [("", carried[1])] if carried else [], gap if carried else ""
        line.append((gap, word))
        spaced = False
    return lines + [indent + "".join(g + w for g, w in line)]


def table(rows, links):
    cells = [[inline(c.strip(), links).replace(UNBROKEN, " ") for c in row.strip().strip("|").split("|")]
             for row in rows if not re.fullmatch(r"\|[-| :]+\|", row.strip())]
    widths = [max(columns(r[i]) for r in cells if i < len(r)) for i in range(len(cells[0]))]
    if sum(widths) + 2 * (len(widths) - 1) <= WIDTH:
        out = ["  ".join(c + " " * (w - columns(c)) for c, w in zip(r, widths)).rstrip() for r in cells]
        return out[:1] + ["  ".join("-" * w for w in widths)] + out[1:]
    out = []
    for row in cells[1:]:
        out += wrap(row[0])
        for head, cell in zip(cells[0][1:], row[1:]):
            out += wrap("%s: %s" % (head, cell), "    ", "        ")
        out.append("")
    return out[:-1]


def blocks(lines):
    """The source as (kind, lines) blocks: code, table, heading, item, text, blank."""
    out, i = [], 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            end = next((j for j in range(i + 1, len(lines)) if lines[j].startswith("```")), len(lines))
            out.append(("code", lines[i + 1:end]))
            i = end + 1
            continue
        if line.startswith("    ") and (not out or out[-1][0] in ("blank", "code")):
            kind = "code"
        elif line.startswith("|"):
            kind = "table"
        elif line.startswith("#"):
            kind = "heading"
        elif re.match(r"\s*(-|\d+\.) ", line):
            kind = "item"
        elif not line.strip():
            kind = "blank"
        else:
            kind = "text"
        if out and kind == out[-1][0] and kind in ("table", "code", "text"):
            out[-1][1].append(line)
        elif out and kind == "text" and out[-1][0] == "item":
            out[-1][1].append(line)  # an item's next line
        else:
            out.append((kind, [line]))
        i += 1
    return out


def render(lines, links):
    out = []
    for kind, block in blocks(lines):
        if kind == "code":
            out += ["    " + l.strip() if not l.startswith("    ") else l for l in block]
        elif kind == "table":
            out += table(block, links)
        elif kind == "heading":
            level, title = re.match(r"(#+)\s+(.*)", block[0]).groups()
            title = inline(title, links).replace(UNBROKEN, " ")
            out += [title, ("=" if len(level) == 1 else "-") * columns(title)]
        elif kind == "item":
            mark = re.match(r"\s*((-|\d+\.) )", block[0]).group(1)
            indent = " " * (len(block[0]) - len(block[0].lstrip()))
            text = joined(block)[len(mark):]
            out += wrap(inline(text, links), indent + mark, indent + " " * len(mark))
        elif kind == "text":
            if all(re.fullmatch(r"!\[[^\]]*\]\([^)]*\)", l.strip()) for l in block):
                if out and not out[-1]:
                    out.pop()  # a picture's paragraph goes with the blank line before it
                continue
            out += wrap(inline(joined(block), links))
        else:
            out.append("")
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--link", action="append", default=[], metavar="DOC.md=NAME")
    parser.add_argument("--version")
    parser.add_argument("source")
    parser.add_argument("target")
    args = parser.parse_args()
    links = dict(l.split("=", 1) for l in args.link)
    with open(args.source, encoding="utf-8") as f:
        source = f.read()
    if args.version:
        source = source.replace("<version>", args.version)
    text = "\r\n".join(l.rstrip() for l in render(source.splitlines(), links)).strip("\r\n") + "\r\n"
    data = text.encode("utf-8")
    if not text.isascii():
        data = b"\xef\xbb\xbf" + data
    with open(args.target, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
