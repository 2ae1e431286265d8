/*
 * Declares one function that takes its Workspace by reference, so a forward declaration is enough.
 */
#pragma once

namespace kelda {

struct Workspace;

void Convertcp1251toutf8(Workspace &ws);

} // namespace kelda
