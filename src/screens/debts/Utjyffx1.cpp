/*
 * Declares the payable dialog on top of DebtDialog. Its fields come in this order: date, a
 * supplier chosen through Fghs2, amount, operator and note. When declaring ends, the first focus
 * goes to the supplier field.
 */
#include "screens/debts/Utjyffx1.h"

#include "screens/master/Ughs2.h"

#include <QLineEdit>

Ftjyffx1::Ftjyffx1(Mode mode, const QString &number, QWidget *parent)
    : DebtDialog(Ledger::Book::Payables, mode, number, parent)
{
    setObjectName(QStringLiteral("Ftjyffx1"));
    addNotes({QStringLiteral("说明：1、本功能用于记录本店跟厂商间的欠款"),
              QStringLiteral("2、应付表示欠款；付款后，应付自动减少"),
              QStringLiteral("2、应付＞0：本店欠厂商款；应付＜0：厂商欠本店款")});
    declareDate();
    Edit1 = field(Kind::Pick, QStringLiteral("厂商"), QStringLiteral("Edit1"), QStringLiteral("ghs"))
                .required(QStringLiteral("厂商不可为空！"))
                .picker(
                    [this] {
                        // The picker gets this dialog first, along with the tag tjyffx that the
                        // operator field below is declared with too.
                        Fghs2 picker(this, QStringLiteral("tjyffx"), this);
                        picker.exec();
                    },
                    QStringLiteral("选择厂商"))
                .edit();
    Edit2 = declareAmount(QStringLiteral("Edit2"));
    Edit3 = declareOperator(QStringLiteral("Edit3"), QStringLiteral("tjyffx"));
    Edit4 = declareNote(QStringLiteral("Edit4"), QStringLiteral("备注"));
    finishDeclaring(Edit1);
}
