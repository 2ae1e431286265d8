#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace kelda {

// The HTML page of a Java source, coloured as the editor colours it: every
// token in the colour and font style of its kind (a span of the kind's class,
// defined in the page head; no token backgrounds), the
// text preformatted in "Courier New" (or any monospace font where it is
// missing), HTML font size 3, on a page of the given
// background colour with black as the default text colour; UTF-8 declared in
// the head. The source bytes go in unchanged apart from the escaping of
// markup characters, so a source holding markup stays text.
//
// The page is returned as lines (without line breaks); one source line is one
// line of the page.
QList<QByteArray> javaHtmlPage(const QList<QByteArray> &sourceLines, std::uint32_t pageBackgroundRgb,
                               const QString &title);

// "#RRGGBB".
QByteArray htmlColour(std::uint32_t rgb);
// The text with &, <, >, " and ' written as character references.
void appendHtmlEscaped(QByteArray &out, QByteArrayView text);

} // namespace kelda
