#pragma once
// The Song face of receipts and documents. fontconfig lists the installed AR PL UMing only under
// its regional names ("AR PL UMing CN", "... TW"), so the Simplified Chinese one stands behind
// the shared receipt family: without it the text falls back to a sans face.
#include "widgets/ReportEngine.h"

#include <QFont>

inline QFont receiptFont(double points, bool bold = false)
{
    QFont font = ReportFonts::font(ReportFonts::receiptFamily(), points, bold);
    font.setFamilies({ReportFonts::receiptFamily(), QStringLiteral("AR PL UMing CN")});
    return font;
}
