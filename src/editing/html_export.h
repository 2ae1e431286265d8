#pragma once

namespace kelda {

struct Workspace;

void HtmlExportCommand(Workspace &ws);

} // namespace kelda
