#pragma once
// Fdanwei1, "填写店铺信息": the shop row (name, print heading, contacts, footers) and the
// receipt printing mode.
#include "logic/receipts/ticket_printer.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Fdanwei1 : public QDialog {
    Q_OBJECT
public:
    explicit Fdanwei1(QWidget *parent = nullptr);

    QList<QLineEdit *> edits;  // Edit1 .. Edit12, in the order of the shop row's text columns
    QRadioButton *RB1;  // 并口小票
    QRadioButton *RB2;  // 普通单据
    QRadioButton *RB3;  // 不打印
    QRadioButton *RB4;  // USB口小票1
    QRadioButton *RB5;  // USB口小票2
    // Where receipts go (danwei.xpdk, danwei.xpdyj): the ticket printer of the text strip (a
    // device or host:port, editable, the devices found listed) and the printer of the 57 mm
    // strips (the installed printers; the first entry is the system's default).
    QComboBox *CBport;
    QPushButton *BtnTestPort;     // 测试打印
    QComboBox *CBprinter;
    QPushButton *BtnTestPrinter;  // 测试打印
    QPushButton *BitBtn1;  // 保存
    QPushButton *BitBtn2;  // 关闭

    QLineEdit *edit(int number) const { return edits.value(number - 1); }
    void save();
    void testPort();
    void testPrinter();
    // The ticket printer typed or chosen, or nothing after saying why it cannot be used.
    std::optional<TicketPrinter::Destination> chosenPort();
    // The printer chosen for the 57 mm strips; empty for the system's default.
    QString stripPrinter() const;
    // The print mode of the selected button ("不打印" when none other is).
    QString printMode() const;

    // The shop row's text columns, in the order of the fields.
    static const QStringList &columns();

signals:
    // Sent on every close, saved or not, with the shop name as stored: the main window's caption
    // follows it.
    void shopNameShown(const QString &storedName);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};
