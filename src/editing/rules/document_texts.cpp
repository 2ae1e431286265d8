#include "editing/rules/document_texts.h"

#include "templates/rules/template_texts.h"

namespace kelda::documentTexts {

const QList<QByteArray> &quickStartLines()
{
    // The console program, its class named after the file.
    static const QList<QByteArray> lines = templateTexts::consoleProgramLines("first");
    return lines;
}

} // namespace kelda::documentTexts
