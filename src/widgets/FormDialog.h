#pragma once
// The base of the program's modal dialogs with fields: a column of captioned fields, the main
// button and the close button. Enter moves to the next field and, in the last one, presses the
// main button; Esc presses the close button. Number fields follow the one money and quantity
// input rule (digits, one ".", where allowed one leading "-"; full-width forms taken as ASCII)
// and show "0" when emptied.
#include "data/NumberText.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    explicit FormDialog(QWidget *parent = nullptr);

    QPushButton *mainButton() const { return main_; }
    QPushButton *closeButton() const { return close_; }
    // The fields in Enter order.
    const QList<QWidget *> &fields() const { return fields_; }

    // A money or quantity text with more than two decimals, rewritten with two ("0.00").
    static QString twoDecimals(const QString &text);

protected:
    QLineEdit *addText(const QString &caption, const QString &objectName);
    QLineEdit *addNumber(const QString &caption, const QString &objectName,
                         bool allowNegative = false);
    // A number field under the given rule; an emptied field reads whenEmpty.
    QLineEdit *addNumber(const QString &caption, const QString &objectName, NumberText::Rule rule,
                         const QString &whenEmpty = QStringLiteral("0"));
    QLineEdit *addDigits(const QString &caption, const QString &objectName, int maxLength = 0);
    QComboBox *addChoice(const QString &caption, const QString &objectName,
                         const QStringList &items);
    // Any other field, placed on its own row.
    void addField(const QString &caption, QWidget *field);
    void addHint(const QString &text);
    // Marks a field as required: a red "＊" before its caption (the hint "带＊为必填项" says so).
    void markRequired(QWidget *field);
    void setButtons(const QString &mainCaption, const QString &closeCaption);
    // Enter on this field runs the action instead of moving on (e.g. opening a picker).
    void setEnterAction(QWidget *field, std::function<bool()> action);

    // Rewrites every number field's extra decimals by its rule, then refuses the first one that
    // does not read as a number ("<caption>必须是有效的数字！", focus on it).
    bool roundAndCheckNumbers();

    // The main button's work.
    virtual void mainAction() = 0;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    QFormLayout *form() const { return form_; }
    QVBoxLayout *outer() const { return outer_; }
    QList<QLineEdit *> numberFields_;

private:
    void registerField(QWidget *field, const QString &caption);

    QVBoxLayout *outer_;
    QFormLayout *form_;
    QPushButton *main_ = nullptr;
    QPushButton *close_ = nullptr;
    QList<QWidget *> fields_;
    QHash<QWidget *, std::function<bool()>> enterActions_;
};
