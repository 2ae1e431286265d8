#pragma once

#include <QList>
#include <QString>

namespace kelda {

// One place in a report the user can go to: a run of whole lines of its text.
struct ReportEntry {
    int firstLine = 0; // counted from 0
    int lineCount = 1;
};

// A report's detail as plain text (it is selected and copied as such) made of
// entries; some lines are set apart, as remarks beside a tool's own words.
struct ReportDetail {
    QString text;
    QList<ReportEntry> entries;
    QList<int> asideLines;
    int startEntry = -1; // where the report's cursor stands when it opens; -1: at the top

    // The entry that holds that line of the text, or -1.
    int entryAt(int line) const
    {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (line >= entries[i].firstLine && line < entries[i].firstLine + entries[i].lineCount)
                return int(i);
        }
        return -1;
    }
};

} // namespace kelda
