#pragma once

namespace kelda {

class ExtraEntries;
struct Workspace;

// "Собрать jar файл": under the Windows profile, packs the compiled program
// with a manifest and the extra entries into a runnable jar beside the source.
// The extra entries are reloaded from file_dir.ini in the document folder
// when it is there.
void buildJarCommand(Workspace &ws, ExtraEntries &extras);
void BuildJar(Workspace &ws, ExtraEntries &extras);

} // namespace kelda
