#pragma once

namespace kelda {

struct Workspace;

void JarAssociationCommand(Workspace &ws);

} // namespace kelda
