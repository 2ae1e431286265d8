/*
 * Runs a program as a child on Windows and keeps its console window open. prepareConsole has to
 * come first: it sets the code pages in which the child's raw error bytes are echoed, and the
 * handler that keeps this process alive on Ctrl+C. runChild then reads the error pipe to its end
 * before waiting for the process. Text of our own travels as UTF-8 and becomes UTF-16 at the
 * system calls.
 */
#include "console/console_child.h"

#include <windows.h>

#include <string>

namespace kelda::console {

namespace {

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

// The program's part of our own command line: everything after our name,
// exactly as the editor wrote it, so the program gets the very line it
// would have got if started directly.
std::wstring childCommandLine()
{
    const wchar_t *line = GetCommandLineW();
    // A quoted name may hold spaces, so it ends at the closing quote: "C:\my
    // tools\kelda-console.exe" java Main leaves java Main. Quotes further on stay as they are.
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    while (*line == L' ' || *line == L'\t')
        ++line;
    return line;
}

std::string systemMessage(DWORD code)
{
    wchar_t *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through this
    // argument, hence the cast and the LocalFree below. IGNORE_INSERTS leaves placeholders such as
    // %1 alone, as there are no arguments to fill them.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::string message = length ? toUtf8(text, int(length)) : "ошибка " + std::to_string(code);
    if (text)
        LocalFree(text);
    // System messages end in a full stop and a line break; cannotStartLine adds its own full stop
    // after the reason.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message;
}

// The child gets our console's own handles, so they have to be inheritable.
HANDLE inheritable(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    if (handle && handle != INVALID_HANDLE_VALUE)
        SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// Ctrl+C ends the program; this one stays to say so. A handler, unlike
// ignoring the key, is not passed on to the program.
BOOL WINAPI keepOnInterrupt(DWORD event)
{
    // TRUE means the event is dealt with and nothing more happens; for other events, such as
    // closing the window, FALSE lets the default handling end this process.
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

} // namespace

void prepareConsole()
{
    SetConsoleCtrlHandler(keepOnInterrupt, TRUE);
    // The program decodes what is typed and encodes its error output in the
    // system's code page; its output in the console's. With both of the
    // console's code pages the system's, all of it agrees, Cyrillic too.
    SetConsoleCP(GetACP());
    SetConsoleOutputCP(GetACP());
}

ChildOutcome runChild(int, char **, const std::function<void(std::string_view)> &onError)
{
    ChildOutcome outcome;
    // Not const, because CreateProcessW may write into the command line it is given; the copy for
    // the pupil is taken before that.
    std::wstring command = childCommandLine();
    outcome.command = toUtf8(command.data(), int(command.size()));

    SECURITY_ATTRIBUTES security{};
    security.nLength = sizeof security;
    security.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &security, 0)) {
        outcome.startError = systemMessage(GetLastError());
        return outcome;
    }
    // The security attributes made both ends inheritable, but the child needs only the write end,
    // so the read end is taken back.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inheritable(STD_INPUT_HANDLE);
    startup.hStdOutput = inheritable(STD_OUTPUT_HANDLE);
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    // Saved at once, since the CloseHandle calls that follow could replace the last error.
    const DWORD startCode = GetLastError();
    // While we held a write end of our own, ReadFile below would never report the end of the pipe.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        outcome.startError = systemMessage(startCode);
        return outcome;
    }
    outcome.started = true;
    CloseHandle(process.hThread);

    const HANDLE errorOut = GetStdHandle(STD_ERROR_HANDLE);
    char buffer[4096];
    DWORD got = 0;
    // Reading comes before the wait for the process: a child that fills the pipe would otherwise
    // block on its write while we wait for it to end.
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        writeAll(errorOut, buffer, got);
        onError(std::string_view(buffer, got));
    }
    CloseHandle(readEnd);

    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    // Exit codes are unsigned here, so one with the top bit set turns negative: 0xFFFFFFFF is
    // shown as -1.
    outcome.code = int(code);
    return outcome;
}

std::string errorTextAsUtf8(const std::string &bytes)
{
    // There is no direct conversion between two code pages, so the text goes through UTF-16.
    const std::wstring text = fromCodePage(CP_ACP, bytes);
    return toUtf8(text.data(), int(text.size()));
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

void waitForEnter()
{
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(in, &mode))
        FlushConsoleInputBuffer(in);
    char c = 0;
    DWORD got = 0;
    while (ReadFile(in, &c, 1, &got, nullptr) && got == 1) {
        // Enter arrives from a console as a carriage return and a line feed; the former is read
        // past and the latter ends the wait.
        if (c == '\n')
            return;
    }
}

bool fileInCurrentFolder(const std::string &name)
{
    // The colon is refused as well as both slashes, because a name like C:Main.java points to
    // another drive's directory.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos)
        return false;
    const std::wstring wide = fromCodePage(CP_UTF8, name);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace kelda::console
