/*
 * Edits the shop row: twelve text fields paired index by index with columns(), a print mode chosen
 * by five radio buttons, a text-ticket destination and a printer for the 57 mm strips. The
 * constructor fills everything from the shop dataset when it has a row. save checks the name, the
 * heading and the ticket destination, then writes every field in one edit and post. The two test
 * buttons print with the current, unsaved choices. done() runs on every close and emits the stored
 * shop name.
 */
#include "screens/admin/Udanwei1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/receipts/ticket_printer.h"
#include "reports/receipt_printer.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

const QStringList &Fdanwei1::columns()
{
    // Index i here pairs with edits[i] and with captions[i] in the constructor. Both loading and
    // save depend on that order, so the lists must change together.
    static const QStringList c = {"mczc", "mcdy", "lxr", "dh", "cz", "dz",
                                  "bz1", "bz2", "dybz1", "dybz2", "dybz3", "dybz4"};
    return c;
}

Fdanwei1::Fdanwei1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fdanwei1"));
    setWindowTitle(QStringLiteral("填写店铺信息"));
    setModal(true);
    // An empty caption marks the second line of a two-line footer. It gets no label and borrows
    // the caption above it. For example, index 9 takes 销售单据脚注（上下2行） and is named with （下行）
    // appended.
    const QStringList captions = {
        QStringLiteral("店铺名称"), QStringLiteral("打印抬头"), QStringLiteral("负责人"),
        QStringLiteral("电话"), QStringLiteral("传真"), QStringLiteral("地址"),
        QStringLiteral("备注1"), QStringLiteral("备注2"),
        QStringLiteral("销售单据脚注（上下2行）"), QString(),
        QStringLiteral("销售小票脚注（上下2行）"), QString(),
    };
    auto *grid = new QGridLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // captions[i - 1] is read only when captions[i] is empty, and index 0 of this list is not
        // empty.
        const QString caption = captions[i].isEmpty() ? captions[i - 1] : captions[i];
        e->setAccessibleName(captions[i].isEmpty() ? caption + QStringLiteral("（下行）") : caption);
        edits.append(e);
        if (!captions[i].isEmpty())
            grid->addWidget(new QLabel(captions[i], this), i, 0);
        grid->addWidget(e, i, 1);
        // Enter moves on to the next field.
        if (i > 0)
            connect(edits[i - 1], &QLineEdit::returnPressed, e, qOverload<>(&QWidget::setFocus));
    }

    auto *group = new QGroupBox(QStringLiteral("打印机设置"), this);
    auto radio = [group](const QString &caption, const char *name) {
        auto *r = new QRadioButton(caption, group);
        r->setObjectName(QString::fromLatin1(name));
        r->setAccessibleName(caption);
        return r;
    };
    RB1 = radio(QStringLiteral("并口打印小票（不需安装打印驱动）"), "RB1");
    RB4 = radio(QStringLiteral("USB口打印小票1（需要安装打印驱动）"), "RB4");
    RB2 = radio(QStringLiteral("打印销售单据（普通针式打印机）"), "RB2");
    RB5 = radio(QStringLiteral("USB口打印小票2（需要安装打印驱动）"), "RB5");
    RB3 = radio(QStringLiteral("暂时不打印（电脑上没有打印机）"), "RB3");
    // RB3 is ticked by default. So a mode is always chosen, even for an empty shop row or a stored
    // mode that matches no button.
    RB3->setChecked(true);
    auto *radios = new QVBoxLayout(group);
    for (QRadioButton *r : {RB1, RB4, RB2, RB5, RB3})
        radios->addWidget(r);
    radios->addWidget(new QLabel(QStringLiteral("（串口小票打印机，选择USB口打印小票）"), group));

    // Where the receipts go.
    auto *where = new QGroupBox(QStringLiteral("小票打印机"), this);
    where->setObjectName(QStringLiteral("GroupDestinations"));
    CBport = new QComboBox(where);
    CBport->setObjectName(QStringLiteral("CBport"));
    CBport->setEditable(true);
    CBport->setAccessibleName(QStringLiteral("文本小票打印机"));
    CBport->addItems(TicketPrinter::localDevices());
    // The default device is always offered and selected, inserted first when the device scan did
    // not list it. A stored port replaces it when the shop row is loaded.
    if (CBport->findText(TicketPrinter::DefaultDevice) < 0)
        CBport->insertItem(0, TicketPrinter::DefaultDevice);
    CBport->setCurrentText(TicketPrinter::DefaultDevice);
    BtnTestPort = new QPushButton(QStringLiteral("测试打印"), where);
    BtnTestPort->setObjectName(QStringLiteral("BtnTestPort"));
    BtnTestPort->setAccessibleName(QStringLiteral("测试打印（文本小票）"));
    BtnTestPort->setAutoDefault(false);
    CBprinter = new QComboBox(where);
    CBprinter->setObjectName(QStringLiteral("CBprinter"));
    CBprinter->setAccessibleName(QStringLiteral("57mm小票打印机"));
    // The printer name travels in the item data, not the text. The first item's data is empty, and
    // stripPrinter returns it as empty for the system default.
    CBprinter->addItem(QStringLiteral("（系统默认打印机）"), QString());
    for (const QString &name : ReceiptPrinter::printerNames())
        CBprinter->addItem(name, name);
    BtnTestPrinter = new QPushButton(QStringLiteral("测试打印"), where);
    BtnTestPrinter->setObjectName(QStringLiteral("BtnTestPrinter"));
    BtnTestPrinter->setAccessibleName(QStringLiteral("测试打印（57mm小票）"));
    BtnTestPrinter->setAutoDefault(false);
    auto *whereGrid = new QGridLayout(where);
    whereGrid->addWidget(new QLabel(QStringLiteral("并口小票打印到："), where), 0, 0, 1, 2);
    whereGrid->addWidget(CBport, 1, 0);
    whereGrid->addWidget(BtnTestPort, 1, 1);
    auto *portNote = new QLabel(QStringLiteral("并口 /dev/lp0，USB /dev/usb/lp0，网络打印机 IP:端口（默认9100）"), where);
    portNote->setWordWrap(true);
    QPalette grey = portNote->palette();
    grey.setColor(QPalette::WindowText, QColor(0x70, 0x70, 0x70));
    portNote->setPalette(grey);
    whereGrid->addWidget(portNote, 2, 0, 1, 2);
    whereGrid->addWidget(new QLabel(QStringLiteral("USB口小票1、2（57mm）打印机："), where), 3, 0, 1, 2);
    whereGrid->addWidget(CBprinter, 4, 0);
    whereGrid->addWidget(BtnTestPrinter, 4, 1);
    whereGrid->setColumnStretch(0, 1);
    connect(BtnTestPort, &QPushButton::clicked, this, &Fdanwei1::testPort);
    connect(BtnTestPrinter, &QPushButton::clicked, this, &Fdanwei1::testPrinter);

    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("保存"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("关闭"));
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *right = new QVBoxLayout;
    right->addWidget(group);
    right->addWidget(where);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(grid, 3);
    body->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &Fdanwei1::save);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // A read failure is shown, but the defaults stay in place and the dialog still opens.
    try {
        Dataset &shop = DM1().shop();
        if (!shop.isEmpty()) {
            for (int i = 0; i < edits.size(); ++i)
                edits[i]->setText(shop.text(columns()[i]));
            const QString dy = shop.text(QStringLiteral("dy"));
            for (auto [button, mode] :
                 {std::pair{RB1, u"并口小票"}, std::pair{RB4, u"USB口小票1"},
                  std::pair{RB2, u"普通单据"}, std::pair{RB5, u"USB口小票2"},
                  std::pair{RB3, u"不打印"}}) {
                // No match leaves RB3 ticked. These strings must equal the ones printMode()
                // returns, or a saved mode would not load back.
                if (dy == QString::fromUtf16(mode))
                    button->setChecked(true);
            }
            const QString port = shop.text(QStringLiteral("xpdk"));
            if (!port.isEmpty())
                CBport->setCurrentText(port);
            const QString printer = shop.text(QStringLiteral("xpdyj"));
            if (!printer.isEmpty()) {
                // A printer that has been removed stays chosen, marked, until another is chosen.
                if (CBprinter->findData(printer) < 0)
                    CBprinter->addItem(printer + QStringLiteral("（未找到）"), printer);
                // findData succeeds here in every case, because a missing name was just added with
                // that same data.
                CBprinter->setCurrentIndex(CBprinter->findData(printer));
            }
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void Fdanwei1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first field is the shop name.
    edits.first()->setFocus();
}

QString Fdanwei1::printMode() const
{
    if (RB1->isChecked())
        return QStringLiteral("并口小票");
    if (RB4->isChecked())
        return QStringLiteral("USB口小票1");
    if (RB2->isChecked())
        return QStringLiteral("普通单据");
    if (RB5->isChecked())
        return QStringLiteral("USB口小票2");
    // Reached when RB3 is checked or when no button is checked.
    return QStringLiteral("不打印");
}

void Fdanwei1::save()
{
    // Fields are numbered from 1. The name and the heading must be non-blank after trimming, yet
    // the text is saved untrimmed.
    if (edit(1)->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("店铺名称不可为空！"), this);
        edit(1)->setFocus();
        return;
    }
    if (edit(2)->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("打印抬头不可为空！"), this);
        edit(2)->setFocus();
        return;
    }
    // The ticket destination is checked before anything is written. chosenPort has already shown
    // why it refused and moved focus, so save only returns.
    const std::optional<TicketPrinter::Destination> port = chosenPort();
    if (!port)
        return;
    try {
        Dataset &shop = DM1().shop();
        if (shop.isEmpty())
            throw DbError(QStringLiteral("no shop row"));
        shop.edit();
        // Stored as typed: a trailing blank stays.
        for (int i = 0; i < edits.size(); ++i)
            shop.setValue(columns()[i], edits[i]->text());
        shop.setValue(QStringLiteral("dy"), printMode());
        // The destination's text() is saved, not the raw combo text, so the value acceptSetting
        // produced is what gets stored.
        shop.setValue(QStringLiteral("xpdk"), port->text());
        shop.setValue(QStringLiteral("xpdyj"), stripPrinter());
        try {
            shop.post();
        } catch (...) {
            // Cancelling before rethrowing takes the dataset out of edit mode. The outer handler
            // then shows the message and keeps the dialog open.
            shop.cancel();
            throw;
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    accept();
}

std::optional<TicketPrinter::Destination> Fdanwei1::chosenPort()
{
    QString why;
    std::optional<TicketPrinter::Destination> port =
        TicketPrinter::acceptSetting(CBport->currentText(), &why);
    if (!port) {
        Messages::info(QStringLiteral("小票打印机设置不对：") + why, this);
        CBport->setFocus();
    }
    return port;
}

QString Fdanwei1::stripPrinter() const
{
    return CBprinter->currentData().toString();
}

void Fdanwei1::testPort()
{
    const std::optional<TicketPrinter::Destination> port = chosenPort();
    if (!port)
        return;
    // The test uses the heading as currently typed in edit(2), saved or not, and the port
    // currently chosen.
    const ReceiptResult result = ReceiptPrinter::printTestTicket(edit(2)->text(), port->text());
    if (!result.ok) {
        showReceiptFailure(result, this);
        return;
    }
    Messages::info(QStringLiteral("测试小票已发送到 ") + port->text() + QStringLiteral("。"), this);
}

void Fdanwei1::testPrinter()
{
    const ReceiptResult result = ReceiptPrinter::printTestStrip(edit(2)->text(), stripPrinter());
    if (!result.ok) {
        showReceiptFailure(result, this);
        return;
    }
    // In the message, an empty printer name is shown as 系统默认打印机.
    const QString name = stripPrinter().isEmpty() ? QStringLiteral("系统默认打印机") : stripPrinter();
    Messages::info(QStringLiteral("测试小票已发送到打印机“") + name + QStringLiteral("”。"), this);
}

void Fdanwei1::done(int result)
{
    // However the dialog closes, the main window's caption shows the stored shop name.
    try {
        // The name is read back from the dataset, so after a cancel or a failed save it is the
        // stored value, not the typed one. A read error is dropped so the dialog can still close.
        emit shopNameShown(DM1().shop().text(QStringLiteral("mczc")));
    } catch (const DbError &) {
    }
    QDialog::done(result);
}
