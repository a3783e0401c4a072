#pragma once
// The consumption document ("消费单") for an ordinary printer: continuous paper 241 mm wide and
// 93 mm long, 10 mm kept at the top and bottom and 40 mm on the left.
//
//   every page   the print heading + "消费单" centred; 顾客 and 备注 on the left, 单号 and 日期
//                on the right; the ruled table's column titles
//   rows         商品名称, 单位, 数  量, 单  价, 金  额, one per ticket line
//   last page    合计 with the total in capitals, the total quantity and ￥ the total amount;
//                业务 and 制单; the two footer lines
//
// A ticket with more lines than a page holds goes on over further pages, each headed the same
// and numbered; the last page always keeps at least one line above the totals.
#include "logic/receipts/receipt_data.h"
#include "widgets/ReportEngine.h"

#include <QList>

class Fdyxsd1 : public ReportDocument {
public:
    static constexpr double PaperWidth = 241;
    static constexpr double PaperHeight = 93;
    static constexpr double LeftMargin = 40;
    static constexpr double RightMargin = 10;
    static constexpr double TopMargin = 10;
    static constexpr double BottomMargin = 10;

    explicit Fdyxsd1(ReceiptData data);

    QPageLayout pageLayout() const override;
    QString title() const override;
    int pageCount() const override;
    void paintPage(QPainter &painter, int page) const override;

    const ReceiptData &data() const { return data_; }
    // mcdy + "消费单"
    QString heading() const;
    // "(大写)" + the ticket total in capitals; a total below 0 in capitals of its absolute value
    // followed by "(退)".
    QString amountInWords() const;
    // Lines printed on `page`: the first and how many.
    int firstLineOn(int page) const;
    int linesOn(int page) const;

private:
    ReceiptData data_;
    QList<int> pageLines_;  // lines per page
};
