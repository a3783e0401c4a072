#pragma once
// The consumption receipt as a small report for a ticket printer driven by its printer driver:
// paper 57 mm wide, cut into pages 70 mm long. Fdyxsd2 keeps 5 mm on the left and 4 mm on the
// right (printers whose head does not reach the paper's edges); Fdyxsd3 (Udyxsd3.h) prints from
// edge to edge. Both carry the same fields in the same places:
//
//   title band (first page)   the print heading centred, 单号, 日期, the column titles, a rule
//   one band per line         the item name; below it the quantity and the amount
//   summary band (last page)  a rule, 应付/付款/找零 with the amounts at the right, 会员, 余额,
//                             积分, the two footer lines
//
// A band is never split: a line or the summary that does not fit goes on to the next page.
#include "logic/receipts/receipt_data.h"
#include "widgets/ReportEngine.h"

#include <QList>

class ConsumptionStripReport : public ReportDocument {
public:
    static constexpr double PaperWidth = 57;
    static constexpr double PaperHeight = 70;
    static constexpr double TopMargin = 2;
    static constexpr double BottomMargin = 2;

    ConsumptionStripReport(ReceiptData data, double leftMarginMm, double rightMarginMm);

    QPageLayout pageLayout() const override;
    QString title() const override;
    int pageCount() const override;
    void paintPage(QPainter &painter, int page) const override;

    const ReceiptData &data() const { return data_; }
    double leftMargin() const { return left_; }
    double rightMargin() const { return right_; }

    // Texts of the summary band that differ between a member and a walk-in customer.
    QString memberText() const;  // "会员：" + card + " " + name, or "会员：无卡顾客"
    QString balanceText() const;  // "余额：" + balance after the card payment, or "余额：0"
    QString pointsText() const;   // "积分：" + points + " 总分：" + total, or "积分：无积分"

private:
    enum class BandKind { Title, Line, Summary };
    struct Band {
        BandKind kind;
        int line = -1;  // index into the lines for a Line band
    };
    static double heightOf(BandKind kind);
    void paginate();
    double paintBand(ReportCanvas &canvas, const Band &band, double top) const;

    ReceiptData data_;
    double left_;
    double right_;
    QList<QList<Band>> pages_;
};

// "USB口小票1": 5 mm left and 4 mm right margins.
class Fdyxsd2 : public ConsumptionStripReport {
public:
    static constexpr double LeftMargin = 5;
    static constexpr double RightMargin = 4;
    explicit Fdyxsd2(ReceiptData data)
        : ConsumptionStripReport(std::move(data), LeftMargin, RightMargin) {}
};
