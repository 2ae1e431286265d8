#!/usr/bin/env python3
"""Checks the floors of the source tree.

    check_layers.py SRC_FOLDER

Fails (exit status 1, one line per finding: file:line: what) on
- an #include of ours that the arrow table below does not allow;
- an #include "..." that climbs out of src/ (`../` past the top);
- in any <room>/rules/ folder, where the rules are pure functions on Qt Core:
  a header that is not on the allowlist below (Qt Core's value types and the
  standard library's pure parts, besides the rules/ folders it may reach);
  a file, folder, process or settings class; a file, folder, process or
  environment call (fopen, rename, remove, chdir, getenv, truncate, ...).

Each room is a library of its own as well (CMakeLists.txt), so an upward
call made through a local declaration, which no include shows, does not
link.

Comments and string literals are not read, so a rule may name a file class
in its text or a Java program may call open() inside a template.
"""
import os
import re
import sys

# The arrows: which rooms the files of a room may include, besides their own.
# A name with a slash allows only that folder of the room. Every room under
# src/ must be listed here; src/main.cpp belongs to app.
_FLOORS = ["workspace", "recovery", "editor", "process", "java", "base"]
_COMMANDS = _FLOORS + ["toolchain/rules"]
ARROWS = {
    "app": ["*"],
    "toolchain": _FLOORS,
    "compile_run": _COMMANDS,
    "scripts": _COMMANDS,
    "packaging": _COMMANDS,
    "documents": _COMMANDS,
    "edit_commands": _COMMANDS,
    "completion": _COMMANDS,
    "templates": _COMMANDS,
    "integration": _COMMANDS,
    "workspace": _FLOORS[1:],
    "recovery": _FLOORS[2:],
    "editor": _FLOORS[3:],
    "process": _FLOORS[4:],
    "java": _FLOORS[5:],
    "base": [],
    # The console program beside kelda: plain C++, nothing of ours below it.
    "console": [],
}
# Besides: nothing includes app, and a rules/ folder includes only rules/
# folders (of the rooms it may reach).

# What a rule may not touch: the classes by name, the calls by name where they
# stand as a free call (not as a member: `file.open(` is some object's own),
# the headers that bring them.
FORBIDDEN_CLASSES = re.compile(
    r"\b(Q(?:File\w*|Dir\w*|SaveFile|Process\w*|StandardPaths|Settings|CoreApplication|"
    r"TemporaryFile|TemporaryDir|LockFile)|std\s*::\s*(?:filesystem|[io]?fstream|filebuf)|FILE\s*\*)")
FORBIDDEN_CALLS = re.compile(
    r"(?<![\w.>])(?:(?:std)?\s*::\s*)?\b(fopen|freopen|_wfopen|_wopen|_open|open|openat|creat|stat|lstat|fstat|"
    r"access|_waccess|unlink|_wunlink|rename|_wrename|renameat2?|mkdir|_wmkdir|rmdir|opendir|chdir|_wchdir|"
    r"getcwd|_wgetcwd|truncate|ftruncate|getenv|_wgetenv|secure_getenv|setenv|putenv|_wputenv|unsetenv|"
    r"qgetenv|qputenv|qunsetenv|qEnvironmentVariable\w*|system|_wsystem|popen|_popen|fork|vfork|"
    r"exec[lv]p?e?|posix_spawnp?|CreateProcess[AW]?|CreateFile[AW]?|ShellExecute(?:Ex)?[AW]?)\s*\(")
# remove(path) deletes a file; std::remove(first, last, value) is an algorithm.
FORBIDDEN_REMOVE = re.compile(r"(?<![\w.>])(?:(?:std)?\s*::\s*)?\b(remove|_wremove)\s*\(")


def single_argument(line, open_paren):
    """Whether the call whose "(" stands at `open_paren` has one argument
    (no comma at its own depth before its ")")."""
    depth = 0
    for c in line[open_paren:]:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return True
        elif c == "," and depth == 1:
            return False
    return True
# What a rule may include besides the rules/ folders it may reach: Qt Core's
# value types and the standard library's pure parts. Anything else (a file,
# stream, thread, clock or platform header) is a finding.
ALLOWED_RULE_HEADERS = {
    "QByteArray", "QByteArrayList", "QByteArrayView", "QChar", "QDate", "QDateTime", "QFlags",
    "QHash", "QLatin1String", "QList", "QMap", "QPair", "QRegularExpression", "QSet", "QString",
    "QStringList", "QStringView", "QStringBuilder", "QStringConverter", "QStringDecoder",
    "QStringEncoder", "QTime", "QVarLengthArray", "QVector", "QtGlobal",
    "algorithm", "array", "bit", "cctype", "charconv", "cstddef", "cstdint", "climits", "cmath",
    "compare", "concepts", "cstring", "cwchar", "cwctype", "exception", "functional",
    "initializer_list", "iterator", "limits", "map", "memory", "numeric", "optional", "ranges",
    "set", "span", "stdexcept", "string", "string_view", "tuple", "type_traits", "unordered_map",
    "unordered_set", "utility", "variant", "vector",
}
INCLUDE = re.compile(r"#\s*include\s*([<\"])([^>\"]+)[>\"]")


def strip_comments_and_strings(text):
    """The text with every comment and string or character literal blanked,
    line breaks kept, so line numbers still hold. Include lines keep their
    quoted path."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if c == "\n":
            out.append(c)
            i += 1
            line_start = True
            continue
        if line_start and c == "#":
            # A preprocessor line stays as it is up to a comment.
            end = text.find("\n", i)
            end = n if end < 0 else end
            line = text[i:end]
            cut = line.find("//")
            if cut >= 0:
                line = line[:cut]
            cut = line.find("/*")
            if cut >= 0:
                line = line[:cut]
                close = text.find("*/", i + cut)
                close = n if close < 0 else close + 2
                out.append(line + " " + re.sub(r"[^\n]", " ", text[i + len(line):close]))
                i = close
                line_start = False
                continue
            out.append(line + " " * (end - i - len(line)))
            i = end
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")
                                                                 or text[i - 1] in "uU8L"):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delimiter + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delimiter) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            end = min(j + 1, n)
            out.append(" " * (end - i))
            i = end
        else:
            out.append(c)
            i += 1
    return "".join(out)


def room_of(relative):
    """The room (first folder under src/) of a path relative to src/, and
    whether the path lies in a rules/ folder."""
    parts = relative.split("/")
    if len(parts) == 1:
        return "app", False  # main.cpp
    return parts[0], len(parts) > 2 and parts[1] == "rules"


def allows(room, target):
    """Whether a file of `room` may include the file `target` (relative to src/)."""
    target_room, _ = room_of(target)
    if target_room == room:
        return True
    for allowed in ARROWS.get(room, []):
        if allowed == "*" or target == allowed or target.startswith(allowed.rstrip("/") + "/") \
                or (("/" not in allowed) and target_room == allowed):
            return True
    return False


def check_file(src, relative, findings):
    path = os.path.join(src, relative)
    with open(path, encoding="utf-8", errors="replace") as f:
        raw = f.read()
    code = strip_comments_and_strings(raw)
    room, in_rules = room_of(relative)

    def report(number, what):
        findings.append(f"{os.path.join(src, relative)}:{number}: {what}")

    for number, line in enumerate(code.split("\n"), start=1):
        include = INCLUDE.search(line)
        if include:
            bracket, name = include.group(1), include.group(2)
            target = resolve(src, relative, bracket, name)
            if bracket == '"' and leaves_src(relative, name):
                report(number, f"an include leaves src/: {name}")
            elif in_rules and target is None and name not in ALLOWED_RULE_HEADERS:
                report(number, f"a rule includes <{name}>, which is not on the rules' allowlist")
            if target is not None:
                target_room, target_in_rules = room_of(target)
                if target_room == "app" and room != "app":
                    report(number, f"{room} includes {target}: nothing includes app")
                elif not allows(room, target):
                    report(number, f"{room} includes {target}: {room} may include only "
                                   f"{', '.join(ARROWS.get(room, [])) or 'its own files'}")
                elif in_rules and not target_in_rules:
                    report(number, f"a rule includes {target}: rules include only rules/ folders")
        if in_rules:
            for match in FORBIDDEN_CLASSES.finditer(line):
                report(number, f"a rule uses {match.group(1)}")
            for match in FORBIDDEN_CALLS.finditer(line):
                report(number, f"a rule calls {match.group(1)}()")
            for match in FORBIDDEN_REMOVE.finditer(line):
                if single_argument(line, match.end() - 1):
                    report(number, f"a rule calls {match.group(1)}()")


def leaves_src(relative, name):
    """Whether a quoted include climbs above src/."""
    path = os.path.normpath(os.path.join("src", os.path.dirname(relative), name)).replace(os.sep, "/")
    return not path.startswith("src/")


def resolve(src, relative, bracket, name):
    """The included file relative to src/ where it is one of ours, else None:
    a quoted name beside the including file, or a name under one of the rooms."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(relative), name)).replace(os.sep, "/")
        if not beside.startswith("../") and os.path.isfile(os.path.join(src, beside)):
            return beside
    if name.split("/")[0] in ARROWS:
        return os.path.normpath(name).replace(os.sep, "/")
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = argv[1].rstrip("/")
    if not os.path.isdir(src):
        print(f"{src}: no such folder", file=sys.stderr)
        return 2
    findings = []
    for entry in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, entry)) and entry not in ARROWS:
            findings.append(f"{os.path.join(src, entry)}: a room the arrow table does not know")
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h", ".hpp", ".cc")):
                relative = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                check_file(src, relative, findings)
    findings = list(dict.fromkeys(findings))  # one line per finding, in order
    for finding in findings:
        print(finding)
    if findings:
        print(f"{len(findings)} finding(s): the floors do not hold", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
