#pragma once
// An in-memory paint device that keeps what a report draws, page by page: every piece of text
// with its place in millimetres, font and colour, and the number of lines. Tests of printed
// reports and receipts read their pages from it.
#include "widgets/ReportEngine.h"

#include <QList>
#include <QPointF>
#include <QStringList>

class ReportRecorder {
public:
    struct Text {
        QString text;
        QPointF baselineMm;  // start of the text's baseline, from the paper's corner
        double widthMm = 0;
        QFont font;
        QColor color;
    };
    struct Page {
        QList<Text> texts;
        int lines = 0;

        bool contains(const QString &text) const;  // one piece of text equal to `text`
        const Text *find(const QString &text) const;
        // The texts line by line from the top, each line's pieces from the left joined by
        // " | " (pieces that touch are joined without a separator).
        QStringList rows() const;
    };

    // Paints every page of `document` and returns what was drawn.
    static QList<Page> record(const ReportDocument &document);
};
