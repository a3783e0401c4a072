#pragma once
// The top-up receipt as a small report for a ticket printer driven by its printer driver, on the
// same 57 x 70 mm pages as the consumption strip (Udyxsd2.h): Fdycz2 keeps 5 mm on the left and
// 4 mm on the right, Fdycz3 prints from edge to edge. One band, top to bottom: the print heading
// centred, 日期, 会员, 本次充款 / 卡内余额 / 经办人 with their values at the right, the two footer
// lines.
#include "logic/accounts/top_up_receipt.h"
#include "reports/Udyxsd2.h"
#include "widgets/ReportEngine.h"

class TopUpStripReport : public ReportDocument {
public:
    TopUpStripReport(TopUpReceipt data, double leftMarginMm, double rightMarginMm);

    QPageLayout pageLayout() const override;
    QString title() const override;
    int pageCount() const override { return 1; }
    void paintPage(QPainter &painter, int page) const override;

    const TopUpReceipt &data() const { return data_; }
    double leftMargin() const { return left_; }
    double rightMargin() const { return right_; }
    // The label and value rows of the band, top to bottom, below the heading; a value is printed
    // at the right edge.
    QList<std::pair<QString, QString>> rows() const;

private:
    TopUpReceipt data_;
    double left_;
    double right_;
};

// "USB口小票1": the consumption strip's margins.
class Fdycz2 : public TopUpStripReport {
public:
    explicit Fdycz2(TopUpReceipt data)
        : TopUpStripReport(std::move(data), Fdyxsd2::LeftMargin, Fdyxsd2::RightMargin) {}
};
