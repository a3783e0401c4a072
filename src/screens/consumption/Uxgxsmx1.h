#pragma once
// Fxgxsmx1, the line-edit dialog of the ticket ("修改销售数量" / "修改销售单价"): quantity and
// unit price of one line, the amount following as they are typed. A negative quantity makes the
// line a return.
#include "logic/consumption/ticket_pricing.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Fxgxsmx1 : public QDialog {
    Q_OBJECT
public:
    Fxgxsmx1(const TicketPricing::Line &line, TicketPricing::EditMode mode,
             QWidget *parent = nullptr);

    QLabel *ST1;  // "xgsl" / "xgjg"
    QLineEdit *txm;
    QLineEdit *ppgg;
    QLineEdit *jg;
    QLineEdit *sl;
    QLineEdit *je;
    QPushButton *BitBtn1;  // 保存
    QPushButton *BitBtn2;  // 返回

    // 保存: true when the line was written.
    bool save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void updateAmount(bool quantityChanged);

    qint64 lineId_;
    TicketPricing::EditMode mode_;
    bool closing_ = false;
};
