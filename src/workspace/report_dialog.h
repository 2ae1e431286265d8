#pragma once

#include "workspace/rules/report_detail.h"

#include <QString>

class QWidget;

namespace kelda {

// A message box whose detail is open from the start, in a fixed-pitch box
// the user can select and copy from: the first lines of a tool's messages
// are read without a click or a scroll. Where the detail has entries, the
// cursor starts on the detail's start entry, the entry under it is
// highlighted, and a double-click or Enter on an entry closes the box.
// Returns the entry activated, or -1.
int execReportDialog(QWidget *parent, const QString &text, const ReportDetail &detail);

} // namespace kelda
