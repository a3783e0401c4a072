#pragma once
// The strip that "测试打印" sends to the printer chosen for the 57 mm receipts: the size and
// margins of the receipt strip (Fdyxsd2), a few lines saying where it went and when.
#include "widgets/ReportEngine.h"

#include <QDateTime>
#include <QString>

class PrinterTestStrip : public ReportDocument {
public:
    static constexpr double PaperWidth = 57;
    static constexpr double PaperHeight = 40;

    PrinterTestStrip(QString heading, QString printerName, QDateTime at);

    QPageLayout pageLayout() const override;
    QString jobName() const override { return QStringLiteral("小票打印测试"); }
    int pageCount() const override { return 1; }
    void paintPage(QPainter &painter, int page) const override;

    // The lines as printed, top to bottom.
    QStringList lines() const;

private:
    QString heading_;
    QString printer_;
    QDateTime at_;
};
