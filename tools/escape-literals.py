#!/usr/bin/env python3
"""Copies the project's sources into a folder for a Clang build.

Narrow literals are Windows-1252 bytes: GCC compiles them with
-fexec-charset=CP1252, which Clang does not take (its execution character
set is UTF-8 only). In the copy, every character outside ASCII in a narrow
string or character literal is written as the "\\xHH" escape of its
Windows-1252 byte, so that Clang gives the same bytes as GCC. Comments,
u8"", u"", U"" and L"" literals are copied as they are.

    tools/escape-literals.py <destination folder>

Only files whose copy changed are written, so that a later build
recompiles only what changed.
"""
import os
import subprocess
import sys

SOURCES = (".cpp", ".h")
HEX = "0123456789abcdefABCDEF"


class Error(Exception):
    pass


def escape_body(body, quote, where):
    """The body of a narrow literal with its characters outside ASCII escaped."""
    out = []
    i = 0
    escaped = False  # the last thing written is an escape of ours
    while i < len(body):
        c = body[i]
        if c == "\\":
            out.append(body[i:i + 2])
            i += 2
            escaped = False
            continue
        if ord(c) < 0x80:
            if escaped and c in HEX:
                # "\xE9" then "a" would read as one escape: end the literal.
                if quote == "'":
                    raise Error(f"{where}: a character literal of several characters")
                out.append('" "')
            out.append(c)
            escaped = False
        else:
            try:
                byte = c.encode("cp1252")
            except UnicodeEncodeError:
                raise Error(f"{where}: {c!r} is not a Windows-1252 character")
            out.append("\\x%02X" % byte[0])
            escaped = True
        i += 1
    return "".join(out)


def escape(text, name):
    out = []
    i = 0
    n = len(text)
    line = 1
    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif c == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise Error(f"{name}:{line}: comment without end")
            end += 2
        elif c.isalnum() or c == "_":
            # An identifier or a number (with its digit separators), or the
            # prefix of a literal.
            end = i
            while end < n and (text[end].isalnum() or text[end] in "_." or
                               (text[end] == "'" and end + 1 < n and text[end + 1].isalnum() and
                                text[i].isdigit())):
                end += 1
            word = text[i:end]
            if end < n and text[end] in "\"'" and word in ("u8", "u", "U", "L", "R", "u8R", "uR", "UR", "LR"):
                start = end
                end = literal_end(text, end, word.endswith("R"), name, line)
                body = text[i:end]
                if word == "R" and any(ord(ch) >= 0x80 for ch in body):
                    # Written again as an ordinary literal, which can hold escapes.
                    inner = raw_body(text, start, end)
                    plain = inner.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
                    out.append('"' + escape_body(plain, '"', f"{name}:{line}") + '"')
                    line += text.count("\n", i, end)
                    i = end
                    continue
            elif word == "QStringLiteral":
                # Its literals are UTF-16 (the macro makes them u""): as they are.
                j = end
                while j < n and text[j] in " \t\n":
                    j += 1
                if j < n and text[j] == "(":
                    end = wide_end(text, j, name, line)
        elif c in "\"'":
            end = literal_end(text, i, False, name, line)
            body = text[i + 1:end - 1]
            out.append(c + escape_body(body, c, f"{name}:{line}") + c)
            line += text.count("\n", i, end)
            i = end
            continue
        else:
            end = i + 1
        out.append(text[i:end])
        line += text.count("\n", i, end)
        i = end
    return "".join(out)


def raw_body(text, start, end):
    """The characters of the raw literal from `start` (its quote) to `end`."""
    open_paren = text.find("(", start)
    delimiter_length = open_paren - start - 1
    return text[open_paren + 1:end - delimiter_length - 2]


def wide_end(text, start, name, line):
    """The index just past the parenthesis that closes the one at `start`,
    literals inside it skipped."""
    depth = 0
    i = start
    while i < len(text):
        c = text[i]
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
            if depth == 0:
                return i + 1
        elif c in "\"'":
            i = literal_end(text, i, False, name, line)
            continue
        elif c == "R" and text.startswith('R"', i) and not (text[i - 1].isalnum() or text[i - 1] == "_"):
            i = literal_end(text, i + 1, True, name, line)
            continue
        i += 1
    raise Error(f"{name}:{line}: QStringLiteral without end")


def literal_end(text, start, raw, name, line):
    """The index just past the literal whose quote is at `start`."""
    quote = text[start]
    if raw:
        open_paren = text.find("(", start)
        delimiter = ")" + text[start + 1:open_paren] + quote
        end = text.find(delimiter, open_paren)
        if end < 0:
            raise Error(f"{name}:{line}: raw literal without end")
        return end + len(delimiter)
    i = start + 1
    while i < len(text):
        if text[i] == "\\":
            i += 2
        elif text[i] == quote:
            return i + 1
        elif text[i] == "\n":
            break
        else:
            i += 1
    raise Error(f"{name}:{line}: literal without end")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    destination = os.path.abspath(sys.argv[1])
    files = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                           check=True, capture_output=True).stdout.decode().split("\0")
    wanted = set()
    try:
        for name in filter(None, files):
            source = os.path.join(root, name)
            if not os.path.isfile(source):
                continue
            with open(source, "rb") as f:
                data = f.read()
            if name.endswith(SOURCES):
                data = escape(data.decode("utf-8"), name).encode("utf-8")
            target = os.path.join(destination, name)
            wanted.add(target)
            if os.path.isfile(target):
                with open(target, "rb") as f:
                    if f.read() == data:
                        continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(data)
            os.chmod(target, os.stat(source).st_mode & 0o777)
    except Error as error:
        sys.exit(f"escape-literals: {error}")
    # Files gone from the sources go from the copy too.
    for folder, _, names in os.walk(destination):
        for name in names:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)


if __name__ == "__main__":
    main()
