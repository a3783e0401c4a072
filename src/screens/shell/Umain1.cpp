/*
 * Runs the program's frame window. The constructor registers the screen factories, builds the
 * menus, the toolbar and the status bar, starts a one-second clock and reads the shop name for the
 * caption. On the first show, applyOperator starts the session and enables each menu item by the
 * operator's permissions. The toolbar buttons are proxies of menu items, so they follow the same
 * permissions. A menu item with a form name opens a registered dialog or a single inner MDI window
 * of that name. An application-wide event filter turns F1 into the manual's section for the screen
 * in front, and closing asks for confirmation and offers a backup.
 */
#include "screens/shell/Umain1.h"

#include "widgets/WindowLayout.h"
#include "screens/admin/Ubeifen1.h"
#include "screens/admin/Utixing1.h"
#include "screens/admin/Utjyh1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Session.h"
#include "data/Desktop.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "screens/shell/Maker.h"
#include "screens/shell/Screens.h"
#include "screens/shell/Ugy1.h"
#include "screens/shell/Ulianxi1.h"
#include "screens/shell/Ulikai1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QStyle>
#include <QLineEdit>

namespace {

// The last frame constructed, returned by instance(); the destructor clears it only when it still
// points at that frame.
Fmain1 *running = nullptr;

// Inner-window factories by form name. As a function-local static it exists on first use, whatever
// order static initialisation runs in.
QHash<QString, Fmain1::Factory> &innerFactories()
{
    static QHash<QString, Fmain1::Factory> f;
    return f;
}

// Dialog factories by form name; openFormByName checks these first, so a name registered in both
// opens the dialog.
QHash<QString, Fmain1::DialogFactory> &dialogFactories()
{
    static QHash<QString, Fmain1::DialogFactory> f;
    return f;
}

// The seven permissions in the order they are read, and the menu items each enables.
struct Permission {
    // The permission name passed to session().holds().
    const char16_t *name;
    // Object names of items in actions_; an empty list enables or disables nothing.
    QStringList items;
};

const QList<Permission> &permissions()
{
    // The last two permissions gate no menu item. Items in no list, such as backup, lock, 库存明细表
    // and the help items, are never disabled by applyOperator.
    static const QList<Permission> list = {
        {u"系统设置", {"actShop", "actOperators", "actClear"}},
        {u"基本资料", {"actGoods", "actSuppliers", "actMembers", "actEmployees", "actGifts"}},
        {u"采购管理", {"actPurchase", "actStockChange", "actPurchaseStats"}},
        {u"消费管理", {"actConsumption", "actRedeem", "actTickets", "actDetails", "actSalesStats"}},
        {u"财务管理",
         {"actTopUp", "actCommission", "actPayables", "actReceivables", "actPayments",
          "actReceipts", "actOtherIncome"}},
        {u"库存归零", {}},
        {u"显示库存价格", {}},
    };
    return list;
}

// A label never shown, used only to hold text; as a child of the frame it is deleted with it.
QLabel *hiddenText(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->hide();
    return l;
}

}  // namespace

Fmain1::Fmain1(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Fmain1"));
    // The size and place the user left the frame at; the first start shows it maximized.
    WindowLayout::keep(this);
    running = this;
    Screens::registerAll();
    // A filter on the application sees each event of every object before its target does, which is
    // how F1 is caught in every window and dialog.
    qApp->installEventFilter(this);
    STyhm = hiddenText(this, QStringLiteral("STyhm"));
    STkcsc = hiddenText(this, QStringLiteral("STkcsc"));
    STkcjg = hiddenText(this, QStringLiteral("STkcjg"));
    // Starting flag texts, replaced by the session's flags in applyOperator.
    STkcsc->setText(QStringLiteral("不归零"));
    STkcjg->setText(QStringLiteral("不显价格"));

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    mdi_->setBackground(QColor(0xEE, 0xF1, 0xF4));
    setCentralWidget(mdi_);
    // buildMenus must come before buildToolBar, which looks up each button's menu item in
    // actions_.
    buildMenus();
    buildToolBar();
    buildStatusBar();

    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &Fmain1::updateClock);
    // One call before start, so the panel shows the time at once instead of after the first
    // second.
    updateClock();
    clock_->start();

    // An empty shop table is treated like a database error: ok_ becomes false and the message is
    // shown, but construction completes, so callers must check ok().
    try {
        Dataset &shop = DM1().shop();
        if (shop.isEmpty())
            throw DbError(QStringLiteral("no shop row"));
        setShopCaption(shop.text(QStringLiteral("mczc")));
    } catch (const DbError &) {
        ok_ = false;
        Messages::error(QStringLiteral("数据库文件丢失，软件无法运行，请重新复制本软件！"), this);
    }
}

Fmain1::~Fmain1()
{
    if (running == this)
        running = nullptr;
}

Fmain1 *Fmain1::instance() { return running; }

void Fmain1::setShopCaption(const QString &shopName)
{
    setWindowTitle(QStringLiteral("悦客通软件美容美发版V2014 　［使用单位：") + shopName
                   + QStringLiteral("］"));
}

QString Fmain1::operatorName() const { return session().operatorName(); }
bool Fmain1::isAdministrator() const { return session().isAdministrator(); }

QAction *Fmain1::action(const QString &objectName) const { return actions_.value(objectName); }

// Registers the item in actions_ under its object name; a second item with the same name would
// replace the first there. With a form name, the item opens that form through openFormByName;
// without one, the caller connects it.
QAction *Fmain1::addItem(QMenu *menu, const QString &objectName, const QString &caption,
                         const QString &formName)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(objectName);
    actions_.insert(objectName, a);
    if (!formName.isEmpty())
        connect(a, &QAction::triggered, this, [this, formName] { openFormByName(formName); });
    return a;
}

void Fmain1::buildMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *sys = bar->addMenu(QStringLiteral("系统"));
    addItem(sys, QStringLiteral("actShop"), QStringLiteral("店铺信息"), QStringLiteral("Fdanwei1"));
    addItem(sys, QStringLiteral("actOperators"), QStringLiteral("操作员与权限"),
            QStringLiteral("Fyhsz1"));
    sys->addSeparator();
    addItem(sys, QStringLiteral("actClear"), QStringLiteral("清空数据库"),
            QStringLiteral("Fqingkong1"));
    connect(addItem(sys, QStringLiteral("actBackup"), QStringLiteral("备份数据库")),
            &QAction::triggered, this, [this] {
                // Built on the stack and run modally; it is destroyed when exec returns.
                Fbeifen1 dialog(this);
                dialog.exec();
            });
    addItem(sys, QStringLiteral("actRestore"), QStringLiteral("恢复数据库"), QStringLiteral("Fhuifu1"));
    addItem(sys, QStringLiteral("actCompact"), QStringLiteral("压缩数据库"), QStringLiteral("Fyasuo1"));
    sys->addSeparator();
    connect(addItem(sys, QStringLiteral("actLock"), QStringLiteral("暂时离开系统")),
            &QAction::triggered, this, &Fmain1::lockScreen);
    connect(addItem(sys, QStringLiteral("actMyPassword"), QStringLiteral("更改我的密码")),
            &QAction::triggered, this, &Fmain1::changeMyPassword);
    // Goes through close(), so closeEvent's question and backup offer apply.
    connect(addItem(sys, QStringLiteral("actExit"), QStringLiteral("退出")), &QAction::triggered,
            this, &QWidget::close);

    QMenu *master = bar->addMenu(QStringLiteral("资料"));
    addItem(master, QStringLiteral("actGoods"), QStringLiteral("商品"), QStringLiteral("Fsp1"));
    addItem(master, QStringLiteral("actSuppliers"), QStringLiteral("厂商"), QStringLiteral("Fghs1"));
    addItem(master, QStringLiteral("actMembers"), QStringLiteral("会员"), QStringLiteral("Fkh1"));
    addItem(master, QStringLiteral("actEmployees"), QStringLiteral("员工"), QStringLiteral("Fyg1"));
    master->addSeparator();
    addItem(master, QStringLiteral("actGifts"), QStringLiteral("赠品"), QStringLiteral("Fzp1"));

    QMenu *work = bar->addMenu(QStringLiteral("业务"));
    addItem(work, QStringLiteral("actPurchase"), QStringLiteral("采购商品"), QStringLiteral("Fcgfx1"));
    addItem(work, QStringLiteral("actConsumption"), QStringLiteral("会员消费"),
            QStringLiteral("Ftjxsd1"));
    addItem(work, QStringLiteral("actStockChange"), QStringLiteral("库存异动"),
            QStringLiteral("Frkfx1"));
    work->addSeparator();
    addItem(work, QStringLiteral("actRedeem"), QStringLiteral("积分兑换赠品"),
            QStringLiteral("Fduihuan1"));

    QMenu *query = bar->addMenu(QStringLiteral("查询统计"));
    addItem(query, QStringLiteral("actTickets"), QStringLiteral("消费单据"), QStringLiteral("Fxsgl1"));
    addItem(query, QStringLiteral("actDetails"), QStringLiteral("消费明细"), QStringLiteral("Fxsfx1"));
    addItem(query, QStringLiteral("actSalesStats"), QStringLiteral("消费统计"),
            QStringLiteral("Fxstj1"));
    query->addSeparator();
    addItem(query, QStringLiteral("actPurchaseStats"), QStringLiteral("采购统计"),
            QStringLiteral("Fcgtj1"));
    addItem(query, QStringLiteral("actInventory"), QStringLiteral("库存明细表"),
            QStringLiteral("Fkcfx1"));

    QMenu *finance = bar->addMenu(QStringLiteral("财务"));
    addItem(finance, QStringLiteral("actTopUp"), QStringLiteral("会员充款"), QStringLiteral("Fczfx1"));
    addItem(finance, QStringLiteral("actCommission"), QStringLiteral("员工提成"),
            QStringLiteral("Fxstj2"));
    finance->addSeparator();
    addItem(finance, QStringLiteral("actPayables"), QStringLiteral("本店欠款（进货应付）"),
            QStringLiteral("Fyffx1"));
    addItem(finance, QStringLiteral("actReceivables"), QStringLiteral("顾客欠款（消费应收）"),
            QStringLiteral("Fysfx1"));
    addItem(finance, QStringLiteral("actPayments"), QStringLiteral("本店还款（进货付款）"),
            QStringLiteral("Ffkfx1"));
    addItem(finance, QStringLiteral("actReceipts"), QStringLiteral("顾客还款（消费收款）"),
            QStringLiteral("Fskfx1"));
    finance->addSeparator();
    addItem(finance, QStringLiteral("actOtherIncome"), QStringLiteral("其他费用（收入支出）"),
            QStringLiteral("Fszfx1"));

    QMenu *help = bar->addMenu(QStringLiteral("帮助"));
    connect(addItem(help, QStringLiteral("actCalculator"), QStringLiteral("计算器")),
            &QAction::triggered, this, &Fmain1::openCalculator);
    addItem(help, QStringLiteral("actCapitals"), QStringLiteral("金额大小写转换"),
            QStringLiteral("Fntoc1"));
    help->addSeparator();
    connect(addItem(help, QStringLiteral("actManual"), QStringLiteral("操作说明")),
            &QAction::triggered, this, [this] { openManual(); });
    connect(addItem(help, QStringLiteral("actQuestions"), QStringLiteral("常见问题")),
            &QAction::triggered, this, &Fmain1::openQuestions);
    QAction *diagram = addItem(help, QStringLiteral("actDiagram"), QStringLiteral("显示业务导航图"));
    // Checkable so a tick is shown; showDiagram then sets it from whether the diagram window
    // exists.
    diagram->setCheckable(true);
    connect(diagram, &QAction::triggered, this, &Fmain1::showDiagram);
    help->addSeparator();
    connect(addItem(help, QStringLiteral("actContact"), QStringLiteral("联系本软件")),
            &QAction::triggered, this, &Fmain1::contactUs);
    connect(addItem(help, QStringLiteral("actWebSite"), QStringLiteral("访问悦客通官方站")),
            &QAction::triggered, this, &Fmain1::openWebSite);
    connect(addItem(help, QStringLiteral("actAbout"), QStringLiteral("关于本软件")),
            &QAction::triggered, this, &Fmain1::showAbout);

    // Clickable entries directly on the menu bar. They are stored in actions_ so that action()
    // finds them, and they are in no permission list.
    QAction *contactTop = bar->addAction(QStringLiteral("联系本软件"));
    contactTop->setObjectName(QStringLiteral("actContactTop"));
    actions_.insert(contactTop->objectName(), contactTop);
    connect(contactTop, &QAction::triggered, this, &Fmain1::contactUs);
    QAction *exitTop = bar->addAction(QStringLiteral("退出本软件"));
    exitTop->setObjectName(QStringLiteral("actExitTop"));
    actions_.insert(exitTop->objectName(), exitTop);
    connect(exitTop, &QAction::triggered, this, &QWidget::close);
}

void Fmain1::buildToolBar()
{
    QToolBar *tb = addToolBar(QStringLiteral("工具栏"));
    tb->setObjectName(QStringLiteral("ToolBar1"));
    tb->setMovable(false);
    tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tb->setIconSize(QSize(32, 32));
    struct Button {
        const char16_t *caption;
        const char16_t *hint;
        const char *action;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {u"厂商资料", u"厂商资料", "actSuppliers", QStyle::SP_DirHomeIcon},
        {u"会员资料", u"会员资料", "actMembers", QStyle::SP_FileDialogContentsView},
        {u"商品资料", u"商品资料", "actGoods", QStyle::SP_FileDialogDetailedView},
        {u"采购商品", u"采购管理", "actPurchase", QStyle::SP_ArrowDown},
        {u"会员消费", u"会员消费", "actConsumption", QStyle::SP_DialogApplyButton},
    };
    for (const Button &b : buttons) {
        // Every name in the table is added by buildMenus, so the lookup finds an action.
        QAction *target = actions_.value(QString::fromLatin1(b.action));
        // The button chooses the menu item, so it follows the item's permission.
        auto *proxy = new QAction(style()->standardIcon(b.icon), QString::fromUtf16(b.caption), tb);
        proxy->setToolTip(QString::fromUtf16(b.hint));
        proxy->setEnabled(target->isEnabled());
        // changed fires when the item's enabled state changes, so the button keeps following the
        // permission later set by applyOperator.
        connect(target, &QAction::changed, proxy,
                [proxy, target] { proxy->setEnabled(target->isEnabled()); });
        // Triggering the button triggers the menu item, so the same slot runs.
        connect(proxy, &QAction::triggered, target, &QAction::trigger);
        tb->addAction(proxy);
        if (QWidget *w = tb->widgetForAction(proxy)) {
            // For example, the goods button is named "tb_actGoods".
            w->setObjectName(QStringLiteral("tb_") + QString::fromLatin1(b.action));
            w->setAccessibleName(QString::fromUtf16(b.caption));
        }
    }
}

void Fmain1::buildStatusBar()
{
    auto panel = [this](int width, Qt::Alignment align, const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setAlignment(align);
        l->setFrameShape(QFrame::StyledPanel);
        // A width of 0 leaves the width free.
        if (width > 0)
            l->setFixedWidth(width);
        return l;
    };
    panel0_ = panel(150, Qt::AlignCenter, QStringLiteral("StatusPanel0"));
    panel1_ = panel(400, Qt::AlignCenter, QStringLiteral("StatusPanel1"));
    panel2_ = panel(0, Qt::AlignCenter, QStringLiteral("StatusPanel2"));
    panel3_ = panel(0, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("StatusPanel3"));
    panel0_->setText(QStringLiteral("操作员："));
    panel2_->setText(QStringLiteral("关注悦客通网站，下载最新版本"));
    panel3_->setText(Maker::notice + QStringLiteral("  ") + Maker::webSite);
    statusBar()->addWidget(panel0_);
    statusBar()->addWidget(panel1_);
    // Panels 0 and 1 keep 150 and 400 pixels; panels 2 and 3, with a stretch of 1 each, share the
    // leftover width equally.
    statusBar()->addWidget(panel2_, 1);
    statusBar()->addWidget(panel3_, 1);
}

void Fmain1::updateClock()
{
    // The Chinese locale makes dddd give the weekday's Chinese name; the format is year 年 month 月
    // day 日, weekday, then 24-hour time in 时, 分 and 秒.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    panel1_->setText(QStringLiteral("现在时刻：")
                     + chinese.toString(Clock::now(),
                                        QStringLiteral("yyyy年MM月dd日 dddd HH时mm分ss秒")));
}

void Fmain1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent also fires after the window is restored or re-shown; the flag keeps applyOperator
    // to the first time.
    if (!shown_) {
        shown_ = true;
        applyOperator();
    }
}

void Fmain1::applyOperator()
{
    // Set here too, so that after a direct call a later first show does not run the work again.
    shown_ = true;
    Dataset &ops = DM1().AQyhsz1;
    // The operator is the current row of AQyhsz1; when that dataset is closed or past its end, the
    // name is empty.
    const QString name = ops.isActive() && !ops.eof() ? ops.text(QStringLiteral("yhmc")) : QString();
    QString error;
    session().beginFromDatabase(DM1(), name, &error);
    // The error is shown, but the labels and permissions are still set from the session as it
    // stands.
    if (!error.isEmpty())
        Messages::error(error, this);
    STyhm->setText(name);
    panel0_->setText(QStringLiteral("操作员：") + name);
    // For each permission, each of its items is enabled exactly when the operator holds it; names
    // not in actions_ are skipped.
    for (const Permission &p : permissions()) {
        const bool held = session().holds(QString::fromUtf16(p.name));
        for (const QString &item : p.items)
            if (QAction *a = actions_.value(item))
                a->setEnabled(held);
    }
    STkcsc->setText(session().zeroStockFlag());
    STkcjg->setText(session().stockPriceFlag());
    // Opens the reminder window when Ftixing1 reports birthdays coming.
    if (Ftixing1::birthdaysAhead(this))
        openInner(QStringLiteral("Ftixing1"));
}

void Fmain1::registerInnerWindow(const QString &formName, Factory factory)
{
    innerFactories().insert(formName, std::move(factory));
}

void Fmain1::registerDialog(const QString &formName, DialogFactory factory)
{
    dialogFactories().insert(formName, std::move(factory));
}

QWidget *Fmain1::findInner(const QString &formName) const
{
    // Matches the object name openInner gave the widget; the first match wins.
    for (QMdiSubWindow *sub : mdi_->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == formName)
            return sub->widget();
    return nullptr;
}

QWidget *Fmain1::openInner(const QString &formName)
{
    // A window of that kind is already open: it is restored if minimized, shown, made active and
    // focused instead of made again.
    if (QWidget *open = findInner(formName)) {
        auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget());
        if (sub) {
            if (sub->isMinimized())
                sub->showNormal();
            sub->show();
            mdi_->setActiveSubWindow(sub);
        }
        open->setFocus();
        return open;
    }
    const auto it = innerFactories().constFind(formName);
    if (it == innerFactories().constEnd())
        return nullptr;
    QWidget *w = (*it)(this);
    if (!w)
        return nullptr;
    w->setObjectName(formName);
    // The widget and its sub-window are both deleted on close, so a closed window leaves
    // subWindowList and the next call makes a new one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow *sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
    mdi_->setActiveSubWindow(sub);
    w->setFocus();
    return w;
}

void Fmain1::showDiagram()
{
    // Ticked while the diagram exists, whatever the click did to the tick.
    action(QStringLiteral("actDiagram"))->setChecked(openInner(QStringLiteral("Fdaohang1")) != nullptr);
}

void Fmain1::openFormByName(const QString &formName)
{
    // Dialog factories run the dialog themselves; a name in neither registry does nothing.
    if (dialogFactories().contains(formName)) {
        dialogFactories().value(formName)(this);
        return;
    }
    openInner(formName);
}

void Fmain1::closeEvent(QCloseEvent *event)
{
    // The connection closes before the question, so that a backup can copy the file.
    DM1().ADOC1.close();
    if (!Messages::ask(QStringLiteral("确定要退出本系统吗？"), Messages::Buttons::OkCancel, this)) {
        event->ignore();
        return;
    }
    if (Messages::ask(QStringLiteral("退出时需要备份数据吗？"), Messages::Buttons::YesNo, this)) {
        Fbeifen1 backup(this);
        backup.exec();
    }
    // The clock stops only once leaving is confirmed.
    clock_->stop();
    event->accept();
}

void Fmain1::endProgram()
{
    ended_ = true;
    clock_->stop();
    // Leaving the event loop directly does not close the frame, so closeEvent's question and
    // backup offer are skipped.
    QCoreApplication::exit(0);
}

void Fmain1::lockScreen()
{
    Flikai1 lock(operatorName(), this);
    // Esc and the window's close are blocked, so exec returns Accepted after a correct password or
    // Rejected through 取消; only the latter ends the program.
    if (lock.exec() != QDialog::Accepted && lock.cancelled())
        endProgram();
}

void Fmain1::changeMyPassword()
{
    Ftjyh1 dialog(Ftjyh1::Mode::ChangeMine, this);
    // The change-password dialog starts with the current operator's name filled in.
    dialog.Edit1->setText(operatorName());
    dialog.exec();
}

void Fmain1::showAbout()
{
    Fgy1 about(this);
    about.exec();
}

void Fmain1::openWebSite()
{
    if (!Desktop::openUrl(Maker::webSite))
        Messages::warning(QStringLiteral("无法打开网址：") + Maker::webSite, this);
}

void Fmain1::contactUs()
{
    // The site opens first; if it cannot, there is only a warning and the dialog is still shown.
    openWebSite();
    Flianxi1 contact(this);
    contact.exec();
}

void Fmain1::openCalculator()
{
    if (!Desktop::startCalculator())
        Messages::warning(QStringLiteral("找不到计算器程序！"), this);
}

void Fmain1::openProgramFile(const QString &name)
{
    // For example, openQuestions opens the questions text file in the program directory.
    const QString path = Paths::programDir() + QLatin1Char('/') + name;
    if (!Desktop::openFile(path))
        Messages::warning(QStringLiteral("无法打开文件：") + path, this);
}

void Fmain1::openManual(const QString &topic)
{
    const QString file = Paths::manualFile();
    const QString shown = QDir::toNativeSeparators(file);
    // A missing file gets its own message and a hint to reinstall, before any browser is tried.
    if (!QFileInfo::exists(file)) {
        Messages::warning(QStringLiteral("找不到操作说明文件：%1\n请重新安装本软件。").arg(shown), this);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    // The topic becomes the URL fragment: topic "Fsp1" opens the manual at its anchor "Fsp1".
    if (!topic.isEmpty())
        url.setFragment(topic);
    // Full encoding percent-encodes non-ASCII characters in the path for the browser.
    if (!Desktop::openUrl(url.toString(QUrl::FullyEncoded)))
        Messages::warning(QStringLiteral("无法打开操作说明：没有找到可以显示网页的浏览器。\n"
                                         "请安装浏览器，或用浏览器直接打开文件：%1")
                              .arg(shown),
                          this);
}

QStringList Fmain1::helpTopics()
{
    // The registered names plus four names of the shell. Sorting before removeDuplicates gives a
    // sorted list with each name once.
    QStringList topics = innerFactories().keys() + dialogFactories().keys();
    // The shell's own windows and the backup dialog the menu opens directly.
    topics << QStringLiteral("Fmain1") << QStringLiteral("Fdl1") << QStringLiteral("Flikai1")
           << QStringLiteral("Fbeifen1");
    topics.sort();
    topics.removeDuplicates();
    return topics;
}

QString Fmain1::helpTopicFor(const QWidget *w)
{
    const QStringList topics = helpTopics();
    // Walks from w up its parents; the first object name that is a topic wins. For example, F1 in
    // a field of the goods window climbs to the widget openInner named "Fsp1". A null w falls
    // through to "Fmain1".
    for (; w; w = w->parentWidget()) {
        if (topics.contains(w->objectName()))
            return w->objectName();
    }
    return QStringLiteral("Fmain1");
}

bool Fmain1::eventFilter(QObject *watched, QEvent *event)
{
    // F1 anywhere in the program, a dialog of a screen included, opens the manual at the
    // section of the screen in front.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only plain F1, and not its auto-repeat, so holding the key opens the manual once; F1
        // with a modifier passes on.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            // The widget the key went to: the focus widget, or the window itself.
            const QWidget *from = qobject_cast<QWidget *>(watched);
            if (!from)
                from = QApplication::focusWidget();
            if (!from)
                from = QApplication::activeModalWidget();
            if (!from)
                from = QApplication::activeWindow();
            openManual(helpTopicFor(from));
            // Consumes the key, so the target never sees F1.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
void Fmain1::openQuestions() { openProgramFile(QStringLiteral("悦客通功能问答.txt")); }
