// A stand-in for a JDK tool (javac.exe, java.exe, jar.exe, ...) in the Windows
// smoke test. It does nothing a tool does; it only appends to the file named by
// KELDA_STANDIN_LOG what it was started with, as UTF-8, one record per start:
//
//   program=<its own path>
//   cmdline=<the command line exactly as the system handed it over>
//   cwd=<its working directory>
//   console=<none | visible | hidden>
//   stdin=<console | null | pipe | file | none> (stdout, stderr the same)
//   show=<wShowWindow asked for by the parent, or "default">
//   end
//
// and ends with code 0.
#include <windows.h>

#include <string>

namespace {

std::string utf8(const wchar_t *text)
{
    if (!text || !*text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

const char *handleKind(DWORD which)
{
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return "none";
    DWORD mode = 0;
    if (GetConsoleMode(h, &mode))
        return "console";
    switch (GetFileType(h)) {
    case FILE_TYPE_CHAR:
        return "null";
    case FILE_TYPE_PIPE:
        return "pipe";
    case FILE_TYPE_DISK:
        return "file";
    default:
        return "none";
    }
}

} // namespace

int main()
{
    wchar_t logPath[32768];
    const DWORD logLength = GetEnvironmentVariableW(L"KELDA_STANDIN_LOG", logPath, 32768);
    if (logLength == 0 || logLength >= 32768)
        return 0;

    wchar_t self[32768];
    const DWORD selfLength = GetModuleFileNameW(nullptr, self, 32768);
    self[selfLength < 32768 ? selfLength : 0] = L'\0';
    wchar_t cwd[32768];
    const DWORD cwdLength = GetCurrentDirectoryW(32768, cwd);
    cwd[cwdLength < 32768 ? cwdLength : 0] = L'\0';

    const HWND console = GetConsoleWindow();
    const char *consoleState = !console ? "none" : IsWindowVisible(console) ? "visible" : "hidden";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const std::string show = (startup.dwFlags & STARTF_USESHOWWINDOW)
                                 ? std::to_string(startup.wShowWindow)
                                 : std::string("default");

    std::string record;
    record += "program=" + utf8(self) + "\r\n";
    record += "cmdline=" + utf8(GetCommandLineW()) + "\r\n";
    record += "cwd=" + utf8(cwd) + "\r\n";
    record += std::string("console=") + consoleState + "\r\n";
    record += std::string("stdin=") + handleKind(STD_INPUT_HANDLE) + "\r\n";
    record += std::string("stdout=") + handleKind(STD_OUTPUT_HANDLE) + "\r\n";
    record += std::string("stderr=") + handleKind(STD_ERROR_HANDLE) + "\r\n";
    record += "show=" + show + "\r\n";
    record += "end\r\n";

    // Appends are whole records: several stand-ins may write one after another.
    const HANDLE log = CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    WriteFile(log, record.data(), DWORD(record.size()), &written, nullptr);
    CloseHandle(log);
    return 0;
}
