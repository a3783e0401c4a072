#pragma once
// The top-up document ("充款单") for an ordinary printer, on the consumption document's paper
// (Udyxsd1.h: 241 mm wide, 93 mm long, 10 mm top and bottom, 40 mm on the left):
//
//   the print heading + "充款单" centred
//   会员信息 (card number and name, or 无卡顾客)             日期 (the top-up date)
//   本次充款 (大写) the amount in capitals, (退) for a withdrawal
//   卡内余额 the balance after it ("0.0")
//   业务 the employee;  备注说明 the note
//   the two footer lines
#include "logic/accounts/top_up_receipt.h"
#include "widgets/ReportEngine.h"

class Fdycz1 : public ReportDocument {
public:
    explicit Fdycz1(TopUpReceipt data);

    QPageLayout pageLayout() const override;
    QString title() const override;
    int pageCount() const override { return 1; }
    void paintPage(QPainter &painter, int page) const override;

    const TopUpReceipt &data() const { return data_; }
    // mcdy + "充款单"
    QString heading() const;
    // The texts under the heading, top to bottom; a pair stands on one line, left and right.
    QList<std::pair<QString, QString>> lines() const;

private:
    TopUpReceipt data_;
};
