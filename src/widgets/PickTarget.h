#pragma once
// The opener side of the pickers. A document dialog (ticket, top-up, redemption, purchase, stock
// change, payables, receivables...) that lets the operator pick a member, employee, supplier, gift
// or goods item implements this interface and hands itself to the picker with its mark
// ("tjxs", "tjcg", ...). On "选择" the picker looks the mark up in its own table of fields and
// writes the chosen row's values into those fields of the opener, one writePicked() per field;
// a mark the picker does not know writes nothing.
//
//   class Ftjcg1 : public FormDialog, public PickTarget {
//       void writePicked(const QString &field, const QString &text) override
//       { PickTarget::writeChild(this, field, text); }
//       void setSao(const QString &mark) override { sao->setText(mark); }
//   };
//   ...
//   sao->setText("xuan");       // the code field must not look the item up while it is filled
//   Fsp2 picker(this, QStringLiteral("tjcg"), this);
//   picker.setColumnShown(QStringLiteral("kcjg"), false);
//   picker.exec();              // fills lb, Edit4..Edit7, then sets sao back to "sao"
#include <QString>

class QObject;

class PickTarget {
public:
    virtual ~PickTarget() = default;

    // Writes one chosen value into the opener's control of that name ("hybm", "Edit4", the
    // hidden "lb" ...). It must behave as if the operator had typed the text, so that the
    // field's own reaction (the ticket's member lookup, ...) runs; writeChild() does that.
    virtual void writePicked(const QString &field, const QString &text) = 0;

    // The opener's scanning mark `sao`: the goods and gift pickers set it back to "sao" when they
    // close (for the openers whose code field skips its lookup while the mark reads "xuan").
    virtual void setSao(const QString &mark) { (void)mark; }

    // The usual writePicked(): the QLineEdit or QLabel (a hidden text) among owner's children
    // whose object name is field gets the text; setText() reports the change as typing does.
    // False when owner has no such control.
    static bool writeChild(QObject *owner, const QString &field, const QString &text);
};
