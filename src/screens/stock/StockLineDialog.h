#pragma once
// The add/modify dialog of a stock document line: a purchase line (Ftjcg1) or a stock change
// (Ftjrk1). Date, the party (supplier or reason), the employee, the goods by code, its price,
// the signed quantity with the unit beside it, the amount and a note. In "新增" the date, party
// and employee stay for the next line of the same delivery.
//
// Typing a code looks the goods up while the scanning mark `sao` reads "sao": exactly one row
// with that code fills category, name, unit and price; anything else clears them. The goods
// picker sets the mark to "xuan" while it fills the fields itself.
//
// Saving writes the line "已审核" and puts it into stock in the same transaction; a line that is
// already "已审核" in the database (saved from another window meanwhile) is refused instead of
// being counted twice.
#include "logic/stock/stock_documents.h"
#include "widgets/EditDialog.h"
#include "widgets/PickTarget.h"

class QLabel;
class QLineEdit;

class StockLineDialog : public EditDialog, public PickTarget {
    Q_OBJECT
public:
    QDateEdit *DateTimePicker1;  // 日期
    QLineEdit *Edit1;   // 厂商 / 异动原因
    QLineEdit *Edit2;   // 经办人
    QLineEdit *Edit4;   // 编码
    QLineEdit *Edit5;   // 商品名称
    QLineEdit *Edit7;   // 单价
    QLineEdit *Edit8;   // 数量
    QLineEdit *Edit6;   // 单位
    QLineEdit *Edit9;   // 金额
    QLineEdit *Edit10;  // 备注
    QLineEdit *lb;      // hidden category
    QLabel *sao;        // scanning mark: "sao" looks codes up, "xuan" while a picker fills

    StockDocuments::Kind kind() const { return kind_; }

    void writePicked(const QString &field, const QString &text) override;
    void setSao(const QString &mark) override;

    // The pickers behind the fields.
    virtual void pickParty() = 0;
    void pickEmployee();
    void pickGoods();

signals:
    // A line was saved (the list recomputes its sums).
    void saved();

protected:
    struct Texts {
        QString addCaption, modifyCaption;
        QString party, partyColumn, partyHint, partyEmpty;
        QString price, quantity, amount, note;
        QString goodsMark;   // the goods picker's mark: "tjcg" / "tjrk"
        QString priceColumn; // what a code lookup puts into the price: "jj" / "kcjg"
        bool priceTyped = true;
    };
    StockLineDialog(StockDocuments::Kind kind, Mode mode, const Texts &texts, QWidget *parent);

    void mainAction() override;
    void writeExtra(Dataset &ds) override;
    QString postWithRow(Db &db) override;
    void afterSave() override;
    void clearForNext() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lookUpCode();
    void computeAmount();

    StockDocuments::Kind kind_;
    Texts texts_;
    bool wasAudited_ = false;
};
