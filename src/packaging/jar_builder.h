#pragma once

namespace kelda {

struct Workspace;

// "Собрать jar файл": under the Windows profile, packs the compiled program
// with a manifest and the extra entries into a runnable jar beside the source.
void BuildJarCommand(Workspace &ws);
void BuildJar(Workspace &ws);

} // namespace kelda
