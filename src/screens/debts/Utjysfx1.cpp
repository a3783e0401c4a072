/*
 * Declares the receivable dialog on DebtDialog and keeps the member's name in step with the card
 * number. Each change of the card text runs a lookup in kh. Enter in either field opens the member
 * picker while no name is found, or moves on to the amount otherwise.
 */
#include "screens/debts/Utjysfx1.h"

#include "screens/master/Ukh2.h"
#include "data/DataModule.h"
#include "data/Messages.h"

#include <QLineEdit>

Ftjysfx1::Ftjysfx1(Mode mode, const QString &number, QWidget *parent)
    : DebtDialog(Ledger::Book::Receivables, mode, number, parent)
{
    setObjectName(QStringLiteral("Ftjysfx1"));
    addNotes({QStringLiteral("说明：1、本功能用于记录本店跟顾客间的欠款"),
              QStringLiteral("2、应收表示欠款；收款后，应收自动减少"),
              QStringLiteral("2、应收＞0：顾客欠本店款；应收＜0：本店欠顾客款")});
    declareDate();
    Edit1 = field(Kind::Pick, QStringLiteral("会员卡号"), QStringLiteral("Edit1"),
                  QStringLiteral("hybm"))
                .required(QStringLiteral("会员卡号不可为空！"))
                .picker([this] { pickMember(); }, QStringLiteral("选择会员"))
                .edit();
    Edit1->setReadOnly(false);  // typed, or picked
    Edit2 = field(Kind::Text, QStringLiteral("会员姓名"), QStringLiteral("Edit2"),
                  QStringLiteral("hymc"))
                .required(QStringLiteral("会员姓名不可为空！"))
                .edit();
    // Read-only, so the required check on 会员姓名 fails while the typed card matches no member or
    // several.
    Edit2->setReadOnly(true);
    placeBeside(Edit1, Edit2);
    Edit4 = declareAmount(QStringLiteral("Edit4"));
    Edit3 = declareOperator(QStringLiteral("Edit3"), QStringLiteral("tjysfx"));
    Edit5 = declareNote(QStringLiteral("Edit5"), QStringLiteral("备注说明"));

    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &card) { lookUpMember(card); });
    // With a member found Enter goes on to the amount; without one it opens the member list.
    for (QLineEdit *e : {Edit1, Edit2})
        setEnterAction(e, [this] {
            if (Edit2->text().trimmed().isEmpty())
                pickMember();
            else
                Edit4->setFocus();
            return true;
        });
    // A new debt starts at the card number; a modified one starts at the amount, its member being
    // set already.
    finishDeclaring(adding() ? static_cast<QWidget *>(Edit1) : Edit4);
}

void Ftjysfx1::lookUpMember(const QString &card)
{
    // Exactly one member with that card number gives the name; none or several clear it.
    QString name;
    try {
        // limit 2 is enough to tell one match from several without reading every duplicate. For
        // example, a card held by two members yields a second row, and the name is cleared.
        Statement st(DM1().ADOC1, Sql(QStringLiteral("select mc from kh"))
                                      .add(QStringLiteral("where bm = ?"), {card})
                                      .add(QStringLiteral("limit 2")));
        if (st.next()) {
            name = st.text(0);
            if (st.next())
                name.clear();
        }
    } catch (const DbError &e) {
        // The error is shown, and the name is left empty.
        Messages::error(e.message(), this);
    }
    Edit2->setText(name);
}

void Ftjysfx1::pickMember()
{
    Fkh2 picker(this, QStringLiteral("tjysfx"), this);
    picker.exec();
}
