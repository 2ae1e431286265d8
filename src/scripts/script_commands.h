#pragma once

namespace kelda {

struct Workspace;

// "Компилировать с помощью скриптового файла" and "Запуск с помощью
// скриптового файла": under the Windows profile, write the script beside the
// source and start it in a console of its own, not waiting for it.
void compileRunScriptCommand(Workspace &ws);
void runScriptCommand(Workspace &ws);

// The script writers: save the source, make its folder current and write the
// script there. The compile-and-run writer also stores the package.
void WriteCompileRunScript(Workspace &ws);
void WriteRunScript(Workspace &ws);

} // namespace kelda
