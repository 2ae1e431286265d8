#pragma once

namespace kelda {

struct Workspace;

void BuildJarCommand(Workspace &ws);

} // namespace kelda
