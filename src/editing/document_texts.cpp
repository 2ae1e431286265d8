#include "editing/document_texts.h"

#include "templates/template_texts.h"

namespace kelda::documentTexts {

const QList<QByteArray> &quickStartLines()
{
    // The console program, its class named after the file.
    static const QList<QByteArray> lines = templateTexts::consoleProgramLines("first");
    return lines;
}

} // namespace kelda::documentTexts
