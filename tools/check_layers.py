#!/usr/bin/env python3
"""Checks the floors of the source tree.

    check_layers.py SRC_FOLDER BUILD_FOLDER RULES_OBJECTS

SRC_FOLDER is the tree to check; BUILD_FOLDER a CMake build of it, built
(its compile_commands.json names every file it compiles and how);
RULES_OBJECTS a file naming the object files of the rules libraries, one a
line (the build writes it: BUILD_FOLDER/tests/layers_rules_objects.txt).

Fails (exit status 1, one line per finding: file:line: what) on
- an #include of ours that the arrow table below does not allow;
- an #include that leaves src/: its name climbs (`../`) out of src/ from
  where the compiler looks for it, quoted or in angle brackets;
- an #include the compiler does not find;
- in any <room>/rules/ folder, where the rules are pure functions on Qt Core:
  a header that is not on the allowlist below (Qt Core's value types and the
  standard library's pure parts, besides the rules/ folders it may reach);
  a file, folder, process or settings class named in the code; a free call of
  a file, folder, process or environment function (fopen, rename, remove,
  chdir, getenv, truncate, ...) in the code;
- a rules object that refers to an effect (EFFECTS below: the file, process,
  environment, clock, output and input functions), however its source
  reaches it: through a function pointer, a macro, a header on the
  allowlist;
- a rules object on that list that is not built, and a rules file the build
  compiles whose object is not on it.

Includes are read by the compiler: every file the build compiles from
SRC_FOLDER goes through the preprocessor of its own compile command
(-E -dI), which names each include directive as it read it (after macros,
without comments, also one that opens nothing because the file was read
before) at its file and line, and the file it opened. A dependency file
would name the headers a file reaches, but neither the line nor the file
that included each. An include the compiler did not read (in a branch of
another platform, or in a file the build does not compile: the other
platform's half) is read from the text, where comments and string literals
are blanked.

Effects are read from the objects: `nm -u` lists the symbols each rules
object refers to and does not define; one on the EFFECTS list is a finding
at the line of the source that refers to it, from the object's debug
information (its relocations, `objdump -r`, and their lines, `addr2line
-i`: the innermost frame in SRC_FOLDER). An object without line information
gets the first line of its source that names the symbol, or the file alone.

Each room is a library of its own as well (CMakeLists.txt), so an upward
call made through a local declaration, which no include shows, does not
link.

Comments and string literals are not read, so a rule may name a file class
in its text or a Java program may call open() inside a template.
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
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

# What a rules object may not refer to, as nm -C names it: C functions and
# objects by their exact name, C++ ones by a pattern. A destructor is no
# finding: it only gives back what an earlier call, found already, took.
EFFECTS = [
    ("touches files",
     {"fopen", "fopen64", "freopen", "freopen64", "fdopen", "open", "open64", "openat", "openat64",
      "creat", "creat64", "read", "pread", "pread64", "close", "stat", "stat64", "lstat", "lstat64",
      "fstat", "fstat64", "fstatat", "fstatat64", "statx", "__xstat", "__xstat64", "__lxstat",
      "__lxstat64", "__fxstat", "__fxstat64", "access", "faccessat", "euidaccess", "unlink",
      "unlinkat", "rename", "renameat", "renameat2", "remove", "mkdir", "mkdirat", "rmdir",
      "opendir", "fdopendir", "readdir", "readdir64", "chdir", "fchdir", "getcwd",
      "get_current_dir_name", "truncate", "truncate64", "ftruncate", "ftruncate64", "link",
      "linkat", "symlink", "symlinkat", "readlink", "readlinkat", "realpath", "chmod", "fchmod",
      "chown", "fchown", "lchown", "utime", "utimes", "utimensat", "tmpfile", "tmpfile64", "tmpnam",
      "mkstemp", "mkstemps", "mkostemp", "mkdtemp", "fread", "fgets", "fgetc", "getc", "fscanf",
      "getline", "getdelim", "dlopen"},
     re.compile(r"Q(?:File|FileInfo|FileDevice|Dir|DirIterator|SaveFile|TemporaryFile|TemporaryDir|"
                r"LockFile|StandardPaths|Settings|FileSystemWatcher|LibraryInfo|Library)::|"
                r"std::(?:__cxx11::)?basic_(?:[io]?fstream|filebuf)<|std::filesystem::")),
    ("starts a process",
     {"system", "popen", "pclose", "fork", "vfork", "execl", "execle", "execlp", "execv", "execve",
      "execvp", "execvpe", "fexecve", "posix_spawn", "posix_spawnp", "wait", "waitpid", "kill"},
     re.compile(r"QProcess::")),
    ("reads the environment",
     {"getenv", "secure_getenv", "__secure_getenv", "setenv", "putenv", "unsetenv", "clearenv",
      "environ", "__environ", "confstr", "sysconf", "gethostname", "getlogin", "getuid", "getpid"},
     re.compile(r"(?:qgetenv|qputenv|qunsetenv|qEnvironmentVariable\w*)\(|"
                r"Q(?:ProcessEnvironment|CoreApplication|SysInfo)::")),
    ("reads the clock",
     {"time", "clock", "clock_gettime", "gettimeofday", "ftime", "timespec_get", "times"},
     re.compile(r"QDateTime::current\w*\(|QDate::currentDate\(|QTime::currentTime\(|"
                r"QElapsedTimer::|QDeadlineTimer::current\w*\(|"
                r"std::chrono::(?:_V2::)?\w+_clock::now\(")),
    ("writes to the output",
     {"printf", "vprintf", "puts", "putchar", "putc", "fputc", "fputs", "fprintf", "vfprintf",
      "fwrite", "fflush", "perror", "write", "writev", "pwrite", "dprintf", "vdprintf",
      "__printf_chk", "__vprintf_chk", "__fprintf_chk", "__vfprintf_chk", "__dprintf_chk",
      "putchar_unlocked", "fputc_unlocked", "fputs_unlocked", "fwrite_unlocked", "putc_unlocked",
      "stdout", "stderr", "_IO_2_1_stdout_", "_IO_2_1_stderr_"},
     re.compile(r"std::(?:cout|cerr|clog|wcout|wcerr|wclog)$|QMessageLogger::|qt_message_output\(|"
                r"QTextStream::QTextStream\(_IO_FILE\*")),
    ("reads the standard input",
     {"stdin", "_IO_2_1_stdin_", "getchar", "scanf", "vscanf", "gets"},
     re.compile(r"std::(?:cin|wcin)$")),
]


def effect_of(symbol):
    """What a rule does when its object refers to `symbol` (nm -C's name),
    or None where the symbol is no effect."""
    if "::~" in symbol:
        return None
    for what, names, pattern in EFFECTS:
        if symbol in names or pattern.match(symbol):
            return what
    return None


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


class Tree:
    """The checked tree: its paths as findings name them (SRC_FOLDER as
    given, then the path inside) and whether a path lies in it."""

    def __init__(self, src):
        self.src = src
        self.real = os.path.realpath(src)
        self._relative = {}

    def relative(self, path):
        """The path relative to the tree ("a/b.h"), or None outside it."""
        known = self._relative.get(path)
        if known is None:
            real = os.path.realpath(path)
            if real == self.real or real.startswith(self.real + os.sep):
                known = os.path.relpath(real, self.real).replace(os.sep, "/")
            else:
                known = ""
            self._relative[path] = known
        return known or None

    def inside(self, path):
        real = os.path.normpath(path)
        return real == self.real or real.startswith(self.real + os.sep)

    def path(self, relative):
        return os.path.join(self.src, relative)


def leaves_src(tree, start, name):
    """Whether the include `name`, looked for in the folder `start` (None
    where unknown), passes outside the tree on its way."""
    if os.path.isabs(name):
        return not tree.inside(os.path.normpath(name))
    parts = [part for part in name.replace("\\", "/").split("/") if part not in ("", ".")]
    if ".." not in parts:
        return False  # a plain name only goes down from where it is found
    if start is None or not tree.inside(os.path.realpath(start)):
        return True  # it climbs from a folder that is not ours
    path = os.path.realpath(start)
    for part in parts:
        path = os.path.dirname(path) if part == ".." else os.path.join(path, part)
        if not tree.inside(path):
            return True
    return False


def judge_include(report, relative, name, target, leaves):
    """The findings of an include of `name` in the file `relative` that
    opens the file `target` of ours (relative to src/; None where it opens
    none of ours) and, if `leaves`, passes outside src/ on its way."""
    room, in_rules = room_of(relative)
    if leaves:
        report(f"an include leaves src/: {name}")
    elif in_rules and target is None and name not in ALLOWED_RULE_HEADERS:
        report(f"a rule includes <{name}>, which is not on the rules' allowlist")
    if target is not None:
        target_room, target_in_rules = room_of(target)
        if target_room == "app" and room != "app":
            report(f"{room} includes {target}: nothing includes app")
        elif not allows(room, target):
            report(f"{room} includes {target}: {room} may include only "
                   f"{', '.join(ARROWS.get(room, [])) or 'its own files'}")
        elif in_rules and not target_in_rules:
            report(f"a rule includes {target}: rules include only rules/ folders")


def check_text(tree, relative, code, read_by_compiler, report):
    """The findings read from the text of one file (comments and strings
    blanked): the includes the compiler did not read, and in a rule the
    forbidden classes and calls."""
    in_rules = room_of(relative)[1]
    for number, line in enumerate(code.split("\n"), start=1):
        at = lambda what, number=number: report(relative, number, what)
        include = INCLUDE.search(line)
        if include and (relative, number) not in read_by_compiler:
            bracket, name = include.group(1), include.group(2)
            start = os.path.dirname(tree.path(relative)) if bracket == '"' else tree.src
            judge_include(at, relative, name, resolve_by_name(tree, relative, bracket, name),
                          leaves_src(tree, start, name))
        if in_rules:
            for match in FORBIDDEN_CLASSES.finditer(line):
                at(f"a rule uses {match.group(1)}")
            for match in FORBIDDEN_CALLS.finditer(line):
                at(f"a rule calls {match.group(1)}()")
            for match in FORBIDDEN_REMOVE.finditer(line):
                if single_argument(line, match.end() - 1):
                    at(f"a rule calls {match.group(1)}()")


def resolve_by_name(tree, relative, bracket, name):
    """The file of ours an include names, read from its text (relative to
    src/), else None: a quoted name beside the including file, or a name
    under one of the rooms."""
    if bracket == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(relative), name)).replace(os.sep, "/")
        if not beside.startswith("../") and os.path.isfile(tree.path(beside)):
            return beside
    if name.split("/")[0] in ARROWS:
        return os.path.normpath(name).replace(os.sep, "/")
    return None


# --- The includes as the compiler reads them ---------------------------------

MARKER = re.compile(rb'# (\d+) "((?:[^"\\]|\\.)*)"((?: \d+)*)\s*$')
# GCC names the directive alone; clang adds a comment after it.
DIRECTIVE = re.compile(rb'#(?:include|include_next|import) ("[^"]*"|<[^>]*>)')
ERROR = re.compile(r"^(.+?):(\d+):(?:\d+:)? (?:fatal )?error: (.*)$")
# A file an include names and the compiler does not find: GCC's words, clang's.
MISSING = re.compile(r"^(.*): No such file or directory$|^'(.*)' file not found")


class Command:
    """One compile command of the build."""

    def __init__(self, entry):
        self.entry = entry
        self.directory = entry["directory"]
        self.arguments = entry.get("arguments") or shlex.split(entry["command"])
        self.file = os.path.normpath(os.path.join(self.directory, entry["file"]))
        self.object = None
        for i, argument in enumerate(self.arguments[:-1]):
            if argument == "-o":
                self.object = os.path.normpath(os.path.join(self.directory, self.arguments[i + 1]))

    def preprocessor(self):
        """The command that preprocesses the file instead of compiling it,
        naming each include directive (-dI) to standard output."""
        out, skip = [], False
        for argument in self.arguments:
            if skip:
                skip = False
            elif argument in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
            elif argument in ("-c", "-MD", "-MMD") or argument.startswith("-fdiagnostics-color"):
                pass
            else:
                out.append(argument)
        return out + ["-E", "-dI", "-fdiagnostics-color=never"]

    def search_folders(self):
        """The folders the compiler looks in for a quoted and for an
        angle-bracket include, besides the including file's own."""
        lists = {"-iquote": [], "-I": [], "-isystem": [], "-idirafter": []}
        arguments = self.arguments
        i = 0
        while i < len(arguments):
            for option, into in lists.items():
                if arguments[i] == option and i + 1 < len(arguments):
                    into.append(os.path.join(self.directory, arguments[i + 1]))
                    i += 1
                    break
                if arguments[i].startswith(option) and len(arguments[i]) > len(option):
                    into.append(os.path.join(self.directory, arguments[i][len(option):]))
                    break
            i += 1
        bracket = lists["-I"] + lists["-isystem"] + lists["-idirafter"]
        return lists["-iquote"] + bracket, bracket


def directives(output):
    """Each include directive the preprocessor's output (-E -dI) names:
    (file, line, spelled name with its brackets, the file it opened or
    None where it opened none: read before, or not found)."""
    found = []
    current, first_line, first_at = None, 0, 0  # the line starting at first_at is first_line of current
    pending = None
    position = 0 if output.startswith(b"#") else output.find(b"\n#")
    if position > 0:
        position += 1
    while position >= 0:
        end = output.find(b"\n", position)
        end = len(output) if end < 0 else end
        text = output[position:end]
        marker = MARKER.match(text)
        if marker:
            name = marker.group(2)
            if b"\\" in name:
                name = re.sub(rb"\\(.)", rb"\1", name)
            name = name.decode("utf-8", "replace")
            flags = marker.group(3).split()
            if pending is not None:
                if b"1" in flags:  # the directive's file, entered
                    found.append(pending + (name,))
                    pending = None
                elif flags or name != pending[0]:
                    found.append(pending + (None,))
                    pending = None
                # else the line is set again before the file is entered
            current, first_line, first_at = name, int(marker.group(1)), end + 1
        else:
            directive = DIRECTIVE.match(text)
            if directive:
                if pending is not None:
                    found.append(pending + (None,))
                line = first_line + output.count(b"\n", first_at, position)
                pending = (current, line, directive.group(1).decode("utf-8", "replace"))
        following = output.find(b"\n#", end)
        position = -1 if following < 0 else following + 1
    if pending is not None:
        found.append(pending + (None,))
    return found


def read_includes(tree, command):
    """The include directives in files of the tree that preprocessing the
    command's file reads: (file relative to src/, line, bracket, name,
    real path of the file it opens or None, the folder it was found in or
    None, whether the compiler finds no such file), and the compiler's
    other errors: (file relative to src/, line or None, message)."""
    run = subprocess.run(command.preprocessor(), cwd=command.directory, capture_output=True)
    errors = {}
    others = []
    for line in run.stderr.decode("utf-8", "replace").splitlines():
        error = ERROR.match(line)
        if error:
            path = os.path.realpath(os.path.join(command.directory, error.group(1)))
            errors.setdefault((path, int(error.group(2))), error.group(3))
    if run.returncode != 0 and not errors:
        others.append((tree.relative(command.file), None,
                       f"the preprocessor fails (exit status {run.returncode})"))
    quote_folders, bracket_folders = command.search_folders()
    records = []
    for file, line, spelled, opened in directives(run.stdout):
        path = os.path.join(command.directory, file)
        relative = tree.relative(path)
        if relative is None:
            continue
        bracket, name = spelled[0], spelled[1:-1]
        folders = [os.path.dirname(path)] + quote_folders if bracket == '"' else bracket_folders
        opened = os.path.realpath(os.path.join(command.directory, opened)) if opened else None
        start = None
        for folder in folders:
            candidate = os.path.join(folder, name)
            if os.path.isfile(candidate) and (opened is None or os.path.realpath(candidate) == opened):
                start, opened = folder, os.path.realpath(candidate)
                break
        error = errors.pop((os.path.realpath(path), line), None)
        missing = MISSING.search(error or "")
        if missing:
            # Not found (clang may go on with a name it guessed): judged by
            # the name as written, from where it would be looked for first
            # among our folders.
            name, opened = missing.group(1) or missing.group(2), None
            start = next((folder for folder in folders if tree.inside(os.path.realpath(folder))),
                         folders[0] if folders else None)
        elif error is not None:
            others.append((relative, line, f"the preprocessor fails: {error}"))
        records.append((relative, line, bracket, name, opened, start, bool(missing)))
    for (path, line), message in errors.items():
        if tree.relative(path):
            others.append((tree.relative(path), line, f"the preprocessor fails: {message}"))
        else:
            others.append((tree.relative(command.file), None, f"the preprocessor fails: {path}:{line}: {message}"))
    return records, others


def _read_includes(job):
    src, entry = job
    return read_includes(Tree(src), Command(entry))


def check_includes(tree, commands, report):
    """Every include directive the compiler reads in the tree's files,
    judged; returns the (file, line) of each, for the text to leave alone."""
    read = set()
    workers = min(8, os.cpu_count() or 1)
    jobs = [(tree.src, command.entry) for command in commands]
    try:  # processes, as reading the output is work too
        with concurrent.futures.ProcessPoolExecutor(workers) as pool:
            results = list(pool.map(_read_includes, jobs))
    except (ImportError, NotImplementedError, OSError):  # no process pool here (no /dev/shm)
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            results = list(pool.map(_read_includes, jobs))
    judged = set()
    for records, others in results:
        for relative, line, bracket, name, opened, start, missing in records:
            read.add((relative, line))
            if (relative, line, opened, missing) in judged:
                continue
            judged.add((relative, line, opened, missing))
            at = lambda what, relative=relative, line=line: report(relative, line, what)
            leaves = leaves_src(tree, start, name)
            if missing:
                if leaves:
                    at(f"an include leaves src/: {name} (the compiler does not find it)")
                else:
                    at(f"an include the compiler does not find: {name}")
                continue
            judge_include(at, relative, name, tree.relative(opened) if opened else None, leaves)
        for relative, line, what in others:
            report(relative, line, what)
    return read


# --- The effects the rules objects refer to ----------------------------------

def run_tool(arguments):
    try:
        return subprocess.run(arguments, capture_output=True, text=True)
    except FileNotFoundError:
        print(f"{arguments[0]} not found (binutils)", file=sys.stderr)
        sys.exit(2)


def effect_lines(tree, obj):
    """For each effect symbol the object refers to, the lines of ours that
    refer to it: {symbol: {(file relative to src/, line)}} from the object's
    relocations and debug information; an empty set where none is known."""
    found = {}
    offsets = {}  # section -> [(offset, symbol)]
    section = None
    for line in run_tool(["objdump", "-r", "-C", obj]).stdout.splitlines():
        header = re.match(r"RELOCATION RECORDS FOR \[(.*)\]:", line)
        if header:
            section = header.group(1)
            continue
        fields = line.split(None, 2)
        if section is None or len(fields) < 3 or not re.fullmatch(r"[0-9a-fA-F]+", fields[0]):
            continue
        symbol = re.sub(r"[-+]0x[0-9a-fA-F]+$", "", fields[2])
        if effect_of(symbol):
            found.setdefault(symbol, set())
            if not section.startswith((".debug", ".eh_frame")):
                offsets.setdefault(section, []).append((fields[0], symbol))
    for section, where in offsets.items():
        answer = run_tool(["addr2line", "-a", "-i", "-e", obj, "-j", section] + ["0x" + o for o, _ in where])
        frames = []  # per address, its frames, innermost first
        for line in answer.stdout.splitlines():
            if line.startswith("0x"):
                frames.append([])
            elif frames:
                frames[-1].append(line)
        for (_, symbol), stack in zip(where, frames):
            for frame in stack:
                place = re.match(r"^(.*):(\d+)(?: \(discriminator \d+\))?$", frame)
                if place and place.group(1) != "??":
                    relative = tree.relative(place.group(1))
                    if relative is not None:
                        found[symbol].add((relative, int(place.group(2))))
                        break
    return found


def check_effects(tree, objects, sources, report):
    """The effects each rules object refers to (nm -u), each at the line
    that refers to it."""
    nm = run_tool(["nm", "-u", "-C", "-A"] + objects) if objects else None
    hits = {}  # object -> symbols
    for line in (nm.stdout.splitlines() if nm else []):
        symbol = re.match(r"^(.*?):\s+U (.*)$", line)
        if symbol and effect_of(symbol.group(2)):
            hits.setdefault(symbol.group(1), set()).add(symbol.group(2))
    if nm and nm.returncode != 0:
        report(None, None, f"nm fails: {nm.stderr.strip()}")
    for obj, symbols in sorted(hits.items()):
        lines = effect_lines(tree, obj)
        source = sources.get(os.path.realpath(obj))
        for symbol in sorted(symbols):
            what = f"a rule {effect_of(symbol)}: its object refers to {symbol}"
            places = lines.get(symbol) or set()
            if not places and source:
                named = first_line_naming(tree, source, symbol)
                if named:
                    places = {(source, named)}
                    what += " (the line names it; the object has no line information)"
            if not places:
                report(source or obj, None, what)
            for relative, line in sorted(places):
                report(relative, line, what)


def first_line_naming(tree, relative, symbol):
    """The first line of the file's code that names the symbol's last
    part, or None."""
    name = re.sub(r"\(.*$", "", symbol)
    name = re.sub(r"<.*>", "", name).split("::")[-1]
    try:
        with open(tree.path(relative), encoding="utf-8", errors="replace") as f:
            code = strip_comments_and_strings(f.read())
    except OSError:
        return None
    for number, line in enumerate(code.split("\n"), start=1):
        if re.search(r"\b" + re.escape(name) + r"\b", line):
            return number
    return None


# --- The whole check ---------------------------------------------------------

def main(argv):
    if len(argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, build, objects_file = argv[1].rstrip("/"), argv[2], argv[3]
    if not os.path.isdir(src):
        print(f"{src}: no such folder", file=sys.stderr)
        return 2
    try:
        with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
            entries = json.load(f)
        with open(objects_file, encoding="utf-8") as f:
            objects = [line.strip() for line in f if line.strip()]
    except (OSError, ValueError) as error:
        print(f"{error}: the check reads a configured and built build folder", file=sys.stderr)
        return 2
    tree = Tree(src)
    findings = set()

    def report(relative, line, what):
        path = tree.path(relative) if relative and not os.path.isabs(relative) else (relative or src)
        findings.add((path, line or 0, f"{path}:{line}: {what}" if line else f"{path}: {what}"))

    for entry in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, entry)) and entry not in ARROWS:
            report(entry, None, "a room the arrow table does not know")

    commands = [command for command in map(Command, entries) if tree.relative(command.file)]
    if not commands:
        report(None, None, f"the build in {build} compiles no file of this tree")
    read_by_compiler = check_includes(tree, commands, report)

    sources = {os.path.realpath(c.object): tree.relative(c.file) for c in commands if c.object}
    missing = [obj for obj in objects if not os.path.isfile(obj)]
    for obj in missing:
        report(obj, None, "a rules object that is not built: build before the check")
    checked = {os.path.realpath(obj) for obj in objects}
    for command in commands:
        relative = tree.relative(command.file)
        if room_of(relative)[1] and command.object and os.path.isfile(command.object) \
                and os.path.realpath(command.object) not in checked \
                and not any(sources.get(obj) == relative for obj in checked):
            report(relative, None, f"a rule whose object the check does not read: not in {objects_file}")
    check_effects(tree, [obj for obj in objects if obj not in missing], sources, report)

    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith((".cpp", ".h", ".hpp", ".cc")):
                relative = os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/")
                with open(tree.path(relative), encoding="utf-8", errors="replace") as f:
                    code = strip_comments_and_strings(f.read())
                check_text(tree, relative, code, read_by_compiler, report)

    for _, _, finding in sorted(findings):
        print(finding)
    if findings:
        print(f"{len(findings)} finding(s): the floors do not hold", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
