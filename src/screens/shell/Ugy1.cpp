/*
 * ClickLabel turns a QLabel into a click target. It emits clicked when a left press is released
 * inside it, and doubleClicked on a double click, swallowing the release that follows. It also
 * answers Space and Enter when it can take focus. addMakerContacts fills four grid rows with the
 * maker's web site, as a link-styled ClickLabel that opens it, and selectable labels for the
 * e-mail, telephone and QQ. Fgy1, the about dialog, shows a picture that opens the site on double
 * click, the product and build labels, those rows, the notice and the error-log path.
 */
#include "screens/shell/Ugy1.h"

#include "data/Desktop.h"
#include "data/Paths.h"
#include "widgets/Picture.h"
#include "screens/shell/Maker.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------------
// ClickLabel

ClickLabel::ClickLabel(QWidget *parent) : QLabel(parent)
{
    // Plain text, so any text set later is never interpreted as rich text.
    setTextFormat(Qt::PlainText);
}

void ClickLabel::setLinkStyle()
{
    QPalette pal = palette();
    // Borrows the palette's Link colour for the label's text.
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    // StrongFocus lets Tab reach the label; keyPressEvent only treats Space and Enter as clicks
    // while the label can take focus.
    setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        // A new press clears any swallow left over from an earlier double click.
        swallowRelease_ = false;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The press flag is cleared on every release, so each click needs its own press.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseReleaseEvent(event);
    // After a double click, Qt sends one more release; swallowing it means press, release, double
    // click, release gives one clicked then one doubleClicked.
    if (swallowRelease_) {
        swallowRelease_ = false;
        return;
    }
    // Pressing, dragging out and then releasing emits nothing.
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QLabel::mouseDoubleClickEvent(event);
    // Marks the release that follows this double click to be swallowed.
    swallowRelease_ = true;
    emit doubleClicked();
}

void ClickLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Labels without a focus policy pass these keys on to QLabel.
        if (focusPolicy() != Qt::NoFocus) {
            emit clicked();
            return;
        }
        break;
    default: break;
    }
    QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // A plain label draws no focus; without it a keyboard user cannot tell where Tab went.
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // The focus frame is drawn around the contents rect, on top of what QLabel has painted.
    option.rect = contentsRect();
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

// ---------------------------------------------------------------------------------------------
// The maker's contact rows

namespace {

// The caption label is named after the value with a Caption suffix. Both are created without a
// parent and are reparented when the grid is installed on a widget.
QLabel *addRow(QGridLayout *grid, int row, const QString &caption, QLabel *value,
               const QString &valueName)
{
    auto *captionLabel = new QLabel(caption);
    captionLabel->setObjectName(valueName + QStringLiteral("Caption"));
    captionLabel->setAccessibleName(caption);
    value->setObjectName(valueName);
    grid->addWidget(captionLabel, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return value;
}

QLabel *copyableLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAccessibleName(text);
    // The shop copies these into its address book; let the mouse select them.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

MakerContacts addMakerContacts(QGridLayout *grid, int firstRow)
{
    // Starts with every pointer null before each is filled.
    MakerContacts c{};
    c.site = new ClickLabel;
    c.site->setText(Maker::webSite);
    c.site->setLinkStyle();
    c.site->setToolTip(QStringLiteral("双点打开官方网站"));
    c.site->setAccessibleName(Maker::webSite);
    c.site->setAccessibleDescription(QStringLiteral("双点打开官方网站"));
    // A single click, or Space or Enter, opens the site.
    QObject::connect(c.site, &ClickLabel::clicked, c.site, [] { Desktop::openUrl(Maker::webSite); });

    c.email = copyableLabel(Maker::email);
    c.telephone = copyableLabel(Maker::telephone);
    c.qq = copyableLabel(Maker::qq);

    addRow(grid, firstRow, QStringLiteral("官方网站："), c.site, QStringLiteral("LabelSite"));
    addRow(grid, firstRow + 1, QStringLiteral("电子邮箱："), c.email, QStringLiteral("LabelEmail"));
    addRow(grid, firstRow + 2, QStringLiteral("服务电话："), c.telephone,
           QStringLiteral("LabelTelephone"));
    addRow(grid, firstRow + 3, QStringLiteral("QQ号码："), c.qq, QStringLiteral("LabelQQ"));
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    // Column 1 takes the spare width, so the values rather than the captions grow.
    grid->setColumnStretch(1, 1);
    return c;
}

// ---------------------------------------------------------------------------------------------
// Fgy1

Fgy1::Fgy1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fgy1"));
    setWindowTitle(QStringLiteral("关于本软件"));
    setAccessibleName(windowTitle());

    Image1 = new ClickLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Fixed at 150 by 200 with scaled contents, so the picture is stretched to that size whatever
    // its proportions.
    Image1->setFixedSize(150, 200);
    Image1->setScaledContents(true);
    const QImage picture = Picture::load(QStringLiteral(":/assets/about.jpg"));
    // If the picture fails to load, the label stays empty but keeps its size and its double click.
    if (!picture.isNull())
        Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setToolTip(QStringLiteral("双点图片，打开官方网站"));
    Image1->setAccessibleName(QStringLiteral("双点图片，打开官方网站"));
    Image1->setCursor(Qt::PointingHandCursor);
    // Only a double click opens the site; clicked is not connected for the picture.
    connect(Image1, &ClickLabel::doubleClicked, this, [] { Desktop::openUrl(Maker::webSite); });

    LabelProduct = new QLabel(QStringLiteral("悦客通软件__美容美发版"), this);
    LabelProduct->setObjectName(QStringLiteral("LabelProduct"));
    QFont title = LabelProduct->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    LabelProduct->setFont(title);

    LabelVersion = new QLabel(QStringLiteral("版本信息：") + Maker::build, this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));

    auto *grid = new QGridLayout;
    const MakerContacts contacts = addMakerContacts(grid);
    LabelSite = contacts.site;
    LabelEmail = contacts.email;
    LabelTelephone = contacts.telephone;
    LabelQQ = contacts.qq;

    auto *rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    LabelNotice = new QLabel(Maker::notice, this);
    LabelNotice->setObjectName(QStringLiteral("LabelNotice"));
    QPalette muted = LabelNotice->palette();
    // The notice and log path use the PlaceholderText colour to read as secondary.
    muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
    LabelNotice->setPalette(muted);

    LabelLog = new QLabel(QStringLiteral("错误日志：")
                              + QDir::toNativeSeparators(Paths::errorLogFile()),
                          this);
    LabelLog->setObjectName(QStringLiteral("LabelLog"));
    LabelLog->setPalette(muted);
    // Copied into an e-mail when the shop reports a problem.
    LabelLog->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Accessible names copy the final texts, so they are set after every label's text is complete.
    for (QLabel *label : {LabelProduct, LabelVersion, LabelNotice, LabelLog})
        label->setAccessibleName(label->text());

    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(BitBtn1->text());
    // The default button, so Enter anywhere in the dialog accepts it.
    BitBtn1->setDefault(true);
    BitBtn1->setMinimumWidth(88);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    text->addWidget(LabelProduct);
    text->addWidget(LabelVersion);
    text->addSpacing(10);
    text->addLayout(grid);
    text->addStretch(1);
    text->addWidget(rule);
    text->addWidget(LabelNotice);
    text->addWidget(LabelLog);

    auto *body = new QHBoxLayout;
    body->setSpacing(20);
    body->addWidget(Image1, 0, Qt::AlignTop);
    body->addLayout(text, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
    layout->addLayout(body);
    layout->addLayout(buttons);
    // SetFixedSize sizes the dialog to its layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Esc closes through QDialog; Tab from the button reaches the web site.
    setTabOrder(BitBtn1, LabelSite);
    // Focus starts on 确定, so an immediate Enter or Space closes the dialog.
    BitBtn1->setFocus();
}
