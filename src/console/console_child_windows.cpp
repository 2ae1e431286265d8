#include "console/console_child.h"

#include "console/rules/console_texts.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace kelda::console {

namespace {

// How long and how much of what is left in the error pipe is read once java
// has ended.
constexpr DWORD kDrainMs = 1000;
constexpr std::size_t kDrainBytes = 1024 * 1024;

// The first call only measures, the second fills the string. The length is explicit, so no
// terminating zero is counted or copied.
std::string toUtf8(const wchar_t *text, int length)
{
    if (length <= 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string toUtf8(const std::wstring &text)
{
    return toUtf8(text.data(), int(text.size()));
}

// Bytes in the given code page become UTF-16, measured first and then converted; empty input
// returns early because the system call rejects a length of zero.
std::wstring fromCodePage(UINT codePage, const std::string &bytes)
{
    if (bytes.empty())
        return {};
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), out.data(), size);
    return out;
}

void writeAll(HANDLE handle, const char *data, DWORD size)
{
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(handle, data, size, &written, nullptr) || written == 0)
            return;
        data += written;
        size -= written;
    }
}

// The system's words for an error: in Russian where the system has them.
std::string systemMessage(DWORD code)
{
    for (const DWORD language : {DWORD(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT)), DWORD(0)}) {
        wchar_t *text = nullptr;
        const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                                | FORMAT_MESSAGE_IGNORE_INSERTS,
                                            nullptr, code, language, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
        std::string message = length ? toUtf8(text, int(length)) : std::string();
        if (text)
            LocalFree(text);
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
            message.pop_back();
        if (!message.empty())
            return message;
    }
    return "ошибка " + std::to_string(code);
}

Failure failureOf(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return Failure::NotFound;
    case ERROR_DIRECTORY:
        return Failure::NotAFolder;
    case ERROR_ACCESS_DENIED:
        return Failure::AccessDenied;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
        return Failure::NotAProgram;
    case ERROR_FILENAME_EXCED_RANGE:
        return Failure::TooLong;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return Failure::OutOfMemory;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return Failure::NoSpace;
    case ERROR_WRITE_PROTECT:
        return Failure::ReadOnly;
    default:
        return Failure::Other;
    }
}

std::string startFailure(DWORD code)
{
    return startFailureText(failureOf(code), systemMessage(code));
}

std::string writeFailure(DWORD code)
{
    return writeFailureText(failureOf(code), systemMessage(code));
}

// The child gets our console's own handles, so they have to be inheritable.
HANDLE inheritable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// The program's part of our command line: everything after our name and our
// own options, exactly as the editor wrote it, so the program gets the very
// line it would have got if started directly.
std::wstring g_childLine;

// The job holds the program and all it starts: it ends them when the
// console's last handle to it closes, however the console ends.
std::atomic<HANDLE> g_job{nullptr};
std::atomic<bool> g_hungUp{false};
HANDLE g_said = nullptr; // set once the console has told the editor how the run ended

// The console's state at its start, for restoreTerminal.
HANDLE g_output = nullptr;
bool g_outputConsole = false;
DWORD g_outputMode = 0;
WORD g_attributes = 0;
CONSOLE_CURSOR_INFO g_cursor{};
bool g_inputConsole = false;
DWORD g_inputMode = 0;

BOOL WINAPI onControl(DWORD event)
{
    // Ctrl+C ends the program; this one stays to say so. A handler, unlike
    // ignoring the key, is not passed on to the program.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    // The window is closing (or the session ends): the program goes now, and
    // the console says how before the system ends it too.
    g_hungUp = true;
    if (const HANDLE job = g_job)
        TerminateJobObject(job, 1);
    if (g_said)
        WaitForSingleObject(g_said, 3000);
    return TRUE;
}

// Reads the program's error output on a thread of its own, so that the
// console waits for java itself, not for whoever else holds the pipe.
struct ErrorReader {
    HANDLE pipe = nullptr;
    HANDLE errorOut = nullptr;
    const std::function<void(std::string_view)> *onError = nullptr;
    CRITICAL_SECTION lock;
    bool programEnded = false;
    bool stopped = false;
    std::size_t afterEnd = 0;
};

DWORD WINAPI readErrors(void *parameter)
{
    auto &reader = *static_cast<ErrorReader *>(parameter);
    char buffer[16384];
    DWORD got = 0;
    while (ReadFile(reader.pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        EnterCriticalSection(&reader.lock);
        if (!reader.stopped) {
            writeAll(reader.errorOut, buffer, got);
            (*reader.onError)(std::string_view(buffer, got));
            if (reader.programEnded)
                reader.afterEnd += got;
        }
        const bool enough = reader.stopped || reader.afterEnd >= kDrainBytes;
        LeaveCriticalSection(&reader.lock);
        if (enough)
            break;
    }
    return 0;
}

} // namespace

ConsoleCommand readCommand(int, char **)
{
    const std::wstring_view line = GetCommandLineW();
    ConsoleCommand command;
    std::size_t at = afterProgramName(line);
    while (const auto argument = windowsArgument(line, at)) {
        if (!takeConsoleOption(toUtf8(argument->value), command.options))
            break;
        at = argument->next;
    }
    g_childLine = std::wstring(line.substr(at));
    at = 0;
    while (const auto argument = windowsArgument(g_childLine, at)) {
        command.program.push_back(toUtf8(argument->value));
        at = argument->next;
    }
    return command;
}

void prepareConsole()
{
    g_said = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onControl, TRUE);
    // The program decodes what is typed and encodes its error output in the
    // system's code page; its output in the console's. With both of the
    // console's code pages the system's, all of it agrees, Cyrillic too.
    SetConsoleCP(GetACP());
    SetConsoleOutputCP(GetACP());
    g_output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    g_outputConsole = GetConsoleMode(g_output, &g_outputMode) && GetConsoleScreenBufferInfo(g_output, &info);
    if (g_outputConsole) {
        g_attributes = info.wAttributes;
        GetConsoleCursorInfo(g_output, &g_cursor);
        g_cursor.bVisible = TRUE;
    }
    g_inputConsole = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &g_inputMode);
}

void setTitle(const std::string &title)
{
    SetConsoleTitleW(fromCodePage(CP_UTF8, title).c_str());
}

int terminalWidth()
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!g_outputConsole || !GetConsoleScreenBufferInfo(g_output, &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}

void restoreTerminal()
{
    if (g_outputConsole) {
        // The program may have shown a screen buffer of its own.
        SetConsoleActiveScreenBuffer(g_output);
        DWORD mode = 0;
        if (GetConsoleMode(g_output, &mode) && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING))
            say(terminalReset());
        SetConsoleMode(g_output, g_outputMode);
        SetConsoleTextAttribute(g_output, g_attributes);
        SetConsoleCursorInfo(g_output, &g_cursor);
    }
    if (g_inputConsole) {
        SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), g_inputMode);
        FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));
    }
    SetConsoleCP(GetACP());
    SetConsoleOutputCP(GetACP());
}

ChildOutcome runChild(const ConsoleCommand &, const std::function<void(std::string_view)> &onError)
{
    ChildOutcome outcome;
    outcome.command = toUtf8(g_childLine);

    SECURITY_ATTRIBUTES security{};
    security.nLength = sizeof security;
    security.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &security, 0)) {
        outcome.startError = startFailure(GetLastError());
        return outcome;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring line = g_childLine;
    // Suspended until it is in the job, so that nothing it starts escapes.
    const BOOL started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                        nullptr, &startup, &process);
    const DWORD startCode = GetLastError();
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        outcome.startError = startFailure(startCode);
        return outcome;
    }
    if (job && !AssignProcessToJobObject(job, process.hProcess)) {
        CloseHandle(job);
        job = nullptr;
    }
    g_job = job;
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    outcome.started = true;

    // Left to the thread when it is still held in its read at the end: it
    // goes with the console.
    auto *reader = new ErrorReader;
    reader->pipe = readEnd;
    reader->errorOut = GetStdHandle(STD_ERROR_HANDLE);
    reader->onError = &onError;
    InitializeCriticalSection(&reader->lock);
    const HANDLE thread = CreateThread(nullptr, 0, readErrors, reader, 0, nullptr);
    if (!thread)
        readErrors(reader);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    outcome.code = int(code);
    outcome.hungUp = g_hungUp;

    EnterCriticalSection(&reader->lock);
    reader->programEnded = true;
    LeaveCriticalSection(&reader->lock);
    const bool drained = !thread || WaitForSingleObject(thread, outcome.hungUp ? 0 : kDrainMs) == WAIT_OBJECT_0;
    EnterCriticalSection(&reader->lock);
    reader->stopped = true;
    LeaveCriticalSection(&reader->lock);
    if (drained) {
        CloseHandle(readEnd);
        DeleteCriticalSection(&reader->lock);
        delete reader;
    }
    if (thread)
        CloseHandle(thread);
    return outcome;
}

std::string errorTextAsUtf8(const std::string &bytes)
{
    const std::wstring text = fromCodePage(CP_ACP, bytes);
    return toUtf8(text);
}

void say(const std::string &text)
{
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a real console. There UTF-16 is written, which does not
    // depend on the output code page; redirected output gets the UTF-8 bytes unchanged.
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = fromCodePage(CP_UTF8, text);
        DWORD written = 0;
        WriteConsoleW(out, wide.data(), DWORD(wide.size()), &written, nullptr);
    } else {
        writeAll(out, text.data(), DWORD(text.size()));
    }
}

bool waitForEnter()
{
    if (g_said)
        SetEvent(g_said);
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    char c = 0;
    DWORD got = 0;
    while (!g_hungUp && ReadFile(in, &c, 1, &got, nullptr) && got == 1) {
        if (c == '\n' || c == '\r')
            break;
    }
    return !g_hungUp;
}

void endProgramGroup()
{
    if (const HANDLE job = g_job.exchange(nullptr)) {
        TerminateJobObject(job, 1);
        CloseHandle(job);
    }
    if (g_said)
        SetEvent(g_said);
}

std::optional<std::string> readPupilFile(const std::string &relativePath, std::size_t limit)
{
    if (relativePath.empty() || relativePath.find(':') != std::string::npos || relativePath[0] == '/'
        || relativePath[0] == '\\')
        return std::nullopt;
    std::wstring path = fromCodePage(CP_UTF8, relativePath);
    for (wchar_t &c : path) {
        if (c == L'/')
            c = L'\\';
    }
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    DWORD got = 0;
    while (text.size() < limit
           && ReadFile(file, buffer, DWORD(std::min(sizeof buffer, limit - text.size())), &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

char pathSeparator()
{
    return '\\';
}

std::string writeWholeFile(const std::string &path, const std::string &text)
{
    const std::wstring target = fromCodePage(CP_UTF8, path);
    const std::size_t slash = target.find_last_of(L"\\/");
    if (slash != std::wstring::npos && slash > 0)
        CreateDirectoryW(target.substr(0, slash).c_str(), nullptr);
    // Beside the file, so that the move stays on one volume.
    const std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return writeFailure(GetLastError());
    DWORD error = 0;
    DWORD written = 0;
    if (!WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr))
        error = GetLastError();
    else if (written != text.size())
        error = ERROR_DISK_FULL;
    if (!CloseHandle(file) && error == 0)
        error = GetLastError();
    if (error == 0 && !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        error = GetLastError();
    if (error != 0) {
        DeleteFileW(temporary.c_str());
        return writeFailure(error);
    }
    return {};
}

} // namespace kelda::console
