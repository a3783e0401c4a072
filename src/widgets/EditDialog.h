#pragma once
// The base of the add/modify dialogs. The opener gives the mode ("新增" or "修改"): it stands in
// the hidden text ST1, the caption is the opener's. In "新增" each save appends a row and the
// dialog stays open for the next entry; in "修改" the save writes the current row and closes.
//
// A dialog declares each field once: its caption, its column, its kind, whether it is required
// (with the message), whether its value must be new in the table (with the message), its typing
// limits and whether it keeps its value for the next entry. The base lays the fields out, fills
// them from the current row, runs the checks in the order of the fields, and saves:
//   1. number fields with more decimals than their kind keeps are rounded;
//   2. per field in order: a number that does not read as one, a required field left empty, a
//      quantity that must not be 0; the first failure shows its message and focuses the field;
//   3. in one transaction: the unique keys in the order declared, the dialog's own row, and the
//      dialog's posting (postWithRow) when it has one; any refusal or failure leaves nothing.
// In "修改" only the columns of the fields the user changed are written, so values that other
// screens or another counter changed meanwhile (a member's balance, a stock quantity) are never
// written back from what the dialog showed when it opened.
#include "widgets/FormDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class Db;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

class EditDialog : public FormDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Modify };

    EditDialog(Dataset &dataset, Mode mode, const QString &caption, QWidget *parent = nullptr);
    ~EditDialog() override;

    Mode mode() const { return mode_; }
    bool adding() const { return mode_ == Mode::Add; }
    Dataset &dataset() const { return ds_; }
    QLabel *ST1;

    void save() { mainAction(); }

protected:
    enum class Kind {
        Text,      // free text, written trimmed
        Digits,    // ASCII digits only (postal codes, ID numbers)
        Money,     // a number with two decimals, no sign
        SignedMoney,  // a number with two decimals and one leading "-" (debts, repayments);
                      // emptied it reads "0.00"
        Quantity,  // a number with two decimals, no sign
        Rate,      // a number kept as typed (a discount factor: 0.85)
        Date,      // a date picker, written 'yyyy-mm-dd'
        Choice,    // a fixed list of choices
        Pick,      // read-only: filled from a list opened by its button, a double-click, or Enter
                   // while empty
    };
    enum class Compare { Exact, Trimmed };

    class Field {
    public:
        // Saving refuses the field when it is empty after trimming.
        Field &required(const QString &message);
        // Saving refuses a number field whose value is 0.
        Field &notZero(const QString &message);
        // The field keeps its value for the next entry in "新增".
        Field &keep();
        // Typing limit. A longer value loaded from the row is shown whole, never cut.
        Field &maxLength(int length);
        // Whenever the field becomes empty (after trimming) it reads this text ("无", "未知").
        Field &whenEmpty(const QString &text);
        // Pick fields: what opens the list; hint is the button's tip.
        Field &picker(std::function<void()> open, const QString &hint);

        QWidget *widget() const { return widget_; }
        QLineEdit *edit() const;
        QComboBox *choice() const;
        QDateEdit *date() const;
        QToolButton *button() const { return button_; }
        const QString &caption() const { return caption_; }
        const QString &column() const { return column_; }

    private:
        friend class EditDialog;
        EditDialog *dialog_ = nullptr;
        Kind kind_ = Kind::Text;
        QWidget *widget_ = nullptr;
        QToolButton *button_ = nullptr;
        QString caption_;
        QString column_;
        QString required_;
        QString notZero_;
        QString whenEmpty_;
        bool keep_ = false;
        std::function<void()> open_;
        QString loaded_;  // the text as filled from the row ("修改")
    };

    // Declares a field; column empty: a field that is not written by the base.
    Field &field(Kind kind, const QString &caption, const QString &objectName,
                 const QString &column = {}, const QStringList &choices = {});
    // The declared field behind a widget.
    Field *fieldOf(const QWidget *widget) const;

    // Declares that the columns of these fields together must not be found in the table: the
    // message is a warning and the focus goes to `focus`. Checked in "新增" only unless
    // alsoWhenModifying.
    void unique(const QList<QWidget *> &fields, const QString &message, QWidget *focus,
                Compare compare = Compare::Exact, bool alsoWhenModifying = false);
    // Where the focus goes after a save in "新增" (the first field unless set).
    void setFocusAfterSave(QWidget *field) { focusAfterSave_ = field; }

    // Fills the fields from the current row ("修改"; the derived dialog calls it once its fields
    // are declared) and remembers what was shown, to tell later what the user changed.
    void loadCurrentRow();
    // Whether the user changed the field since it was filled ("新增": always).
    bool changed(const QWidget *field) const;
    // The field's value as a number (after the checks it reads as one).
    Decimal number(const QLineEdit *field) const;
    // A money or quantity column of the row being modified as it is stored now (inside the save's
    // transaction: what another screen or counter wrote meanwhile, not what the dialog showed).
    Decimal stored(const QString &column) const;

    // Columns that are computed rather than typed; runs inside the save's transaction.
    virtual void writeExtra(Dataset &) {}
    // The dialog's own posting, inside the same transaction after its row was written. A
    // non-empty result refuses the save (shown as information, nothing is kept); a DbError
    // undoes everything.
    virtual QString postWithRow(Db &) { return {}; }
    // After a save has been committed.
    virtual void afterSave() {}
    // After a save in "新增": fields emptied (numbers "0") except those kept.
    virtual void clearForNext();

    void mainAction() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct UniqueKey {
        QList<QWidget *> fields;
        QString message;
        QWidget *focus;
        Compare compare;
        bool alsoWhenModifying;
    };
    QString textOf(const Field &f) const;
    void setTextOf(Field &f, const QString &text);
    bool checkFields();
    // The first unique key that is taken, or none.
    const UniqueKey *takenKey();
    void writeRow();

    Dataset &ds_;
    Mode mode_;
    std::vector<std::unique_ptr<Field>> fields_;
    QList<UniqueKey> keys_;
    QWidget *focusAfterSave_ = nullptr;
    bool loaded_ = false;
};
