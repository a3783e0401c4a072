/*
 * A modal print preview for a ReportDocument: a toolbar of page, zoom, set-up, print and close
 * buttons above a scroll area that holds a PageView, with a status bar showing the page text and a
 * progress bar. Page stepping, zoom changes and resizes all pass through refresh(), which updates
 * the status text and button states and hands the current page and zoom factor to PageView.
 * PageView renders a page into an image again only when the page, the factor or the pixel ratio
 * changes. Printing runs through printTo(), which sets busy_ and calls printReport with a progress
 * callback that pumps events, so 关闭 or Esc can set stopPrinting_. Printer names come from a
 * process-wide PrinterSource that tests may replace.
 */
#include "widgets/UPreview1.h"

#include "widgets/WindowLayout.h"
#include "data/Messages.h"
#include "widgets/ReportEngine.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// A function-local static shared by every preview window; while it holds no function, the system's
// printer list is used.
FdyPreview1::PrinterSource &printerSource()
{
    static FdyPreview1::PrinterSource source;
    return source;
}

// Indices of makeIcon's drawings, in toolbar order.
enum Icon { FirstIcon, PriorIcon, NextIcon, LastIcon, ZoomIcon, SetupIcon, PrintIcon, CloseIcon };

// The toolbar's pictures, drawn here so that they look the same on every desktop.
QIcon makeIcon(int icon)
{
    // Draws at the device pixel ratio so the 24 by 24 logical icon stays sharp: at ratio 2 the
    // pixmap is 48 by 48 pixels.
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(QSize(24, 24) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x2b, 0x5b, 0x8c);
    const QColor dark(0x3c, 0x44, 0x4c);
    auto triangle = [&](QPointF a, QPointF b, QPointF c) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.fillPath(path, blue);
    };
    switch (icon) {
    case FirstIcon:
        p.fillRect(QRectF(5, 5, 2.5, 14), blue);
        triangle({18, 5}, {18, 19}, {9, 12});
        break;
    case PriorIcon: triangle({16, 5}, {16, 19}, {7, 12}); break;
    case NextIcon: triangle({8, 5}, {8, 19}, {17, 12}); break;
    case LastIcon:
        triangle({6, 5}, {6, 19}, {15, 12});
        p.fillRect(QRectF(16.5, 5, 2.5, 14), blue);
        break;
    case ZoomIcon:
        p.setPen(QPen(dark, 2.2));
        p.setBrush(QColor(0xdd, 0xea, 0xf7));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        p.setPen(QPen(dark, 3.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.8, 14.8), QPointF(20, 20));
        break;
    case SetupIcon: {
        QPainterPath gear;
        // Eight teeth, one every 45 degrees, each a rectangle reaching from radius 5 to 10 around
        // the centre, united with a ring of radius 7; the central hole is subtracted when filling.
        for (int i = 0; i < 8; ++i) {
            QTransform t;
            t.translate(12, 12);
            t.rotate(i * 45);
            QPainterPath tooth;
            tooth.addRect(QRectF(-1.8, -10, 3.6, 5));
            gear |= t.map(tooth);
        }
        QPainterPath ring;
        ring.addEllipse(QPointF(12, 12), 7, 7);
        gear |= ring;
        QPainterPath hole;
        hole.addEllipse(QPointF(12, 12), 2.8, 2.8);
        p.fillPath(gear - hole, dark);
        break;
    }
    case PrintIcon:
        p.setPen(QPen(dark, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(dark);
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        p.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 1));
        p.drawLine(QPointF(9, 17), QPointF(15, 17));
        p.drawLine(QPointF(9, 19), QPointF(14, 19));
        break;
    case CloseIcon:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xc0, 0x39, 0x2b));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
        p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
        break;
    }
    return QIcon(pixmap);
}

}  // namespace

// Shows one page on a grey desk, centred, with a shadow. The page is drawn once into an image
// for the current zoom and kept while the user scrolls.
class FdyPreview1::PageView : public QWidget {
public:
    static constexpr int Pad = 18;

    PageView(const ReportDocument &document, QWidget *parent)
        : QWidget(parent), document_(document)
    {
        setAutoFillBackground(false);
    }

    // Paper millimetres times logical dots per millimetre times the zoom: 210 mm at 96 dpi and
    // factor 1 is about 794 pixels.
    QSizeF pagePixels(double factor) const
    {
        const double perMm = logicalDpiX() / 25.4;
        return document_.paperSizeMm() * perMm * factor;
    }

    void showPage(int page, double factor)
    {
        page_ = page;
        factor_ = factor;
        const QSizeF size = pagePixels(factor);
        // The minimum is the page plus Pad on each side; because the scroll area resizes its
        // widget, this minimum is what makes a page larger than the viewport scroll.
        setMinimumSize(int(std::ceil(size.width())) + 2 * Pad,
                       int(std::ceil(size.height())) + 2 * Pad);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x8c, 0x93, 0x9b));
        // Until a page is shown, only the grey desk is painted.
        if (page_ < 1)
            return;
        const QSizeF size = pagePixels(factor_);
        const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
        // Centres the page when the view is larger than it; otherwise the page keeps Pad from the
        // left and top edges.
        const int x = std::max(Pad, (width() - pixels.width()) / 2);
        const int y = std::max(Pad, (height() - pixels.height()) / 2);
        const QRect pageRect(QPoint(x, y), pixels);
        // Two translucent fills at growing offsets form the shadow beneath the page.
        p.fillRect(pageRect.translated(4, 4), QColor(0, 0, 0, 70));
        p.fillRect(pageRect.translated(2, 2), QColor(0, 0, 0, 60));
        p.drawImage(pageRect.topLeft(), pageImage(pixels));
        p.setPen(QColor(0x5a, 0x60, 0x66));
        p.drawRect(pageRect.adjusted(0, 0, -1, -1));
    }

private:
    const QImage &pageImage(QSize pixels)
    {
        const qreal ratio = devicePixelRatioF();
        // Reuses the image while page, factor and device pixel ratio are unchanged, so scrolling
        // only copies it; cachedPage_ starts at -1, so the first call always renders.
        if (cachedPage_ == page_ && cachedFactor_ == factor_ && cachedRatio_ == ratio)
            return cache_;
        // Allocated in device pixels and tagged with the ratio, so drawing it at logical
        // coordinates fills pageRect exactly.
        QImage image(pixels * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        // The image keeps the screen's resolution, so 100% shows a millimetre as on paper.
        const int dotsPerMeter = int(std::lround(logicalDpiX() / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The factor scales every millimetre the page draws: at 0.5 a 190 mm line comes out
            // half as long.
            painter.scale(factor_, factor_);
            document_.paintPage(painter, page_);
        }
        cache_ = image;
        cachedPage_ = page_;
        cachedFactor_ = factor_;
        cachedRatio_ = ratio;
        return cache_;
    }

    const ReportDocument &document_;
    int page_ = 0;
    double factor_ = 1.0;
    QImage cache_;
    int cachedPage_ = -1;
    double cachedFactor_ = 0;
    qreal cachedRatio_ = 0;
};

FdyPreview1::FdyPreview1(const ReportDocument &document, QWidget *parent)
    : QDialog(parent), document_(document),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("FdyPreview1"));
    WindowLayout::keep(this);
    setWindowTitle(QStringLiteral("打印预览"));
    setAccessibleName(QStringLiteral("打印预览"));
    setWindowFlags((windowFlags() | Qt::WindowMinMaxButtonsHint)
                   & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("ToolBar1"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setStyleSheet(QStringLiteral(
        "QToolBar { border-bottom: 1px solid palette(mid); padding: 2px 4px; spacing: 2px; }"
        "QToolButton { min-width: 46px; padding: 2px 6px; }"));
    layout->addWidget(toolbar);

    firstButton_ = addButton(QStringLiteral("首页"), FirstIcon, QStringLiteral("第一页"));
    priorButton_ = addButton(QStringLiteral("上页"), PriorIcon, QStringLiteral("上一页"));
    nextButton_ = addButton(QStringLiteral("下页"), NextIcon, QStringLiteral("下一页"));
    lastButton_ = addButton(QStringLiteral("尾页"), LastIcon, QStringLiteral("最后一页"));
    zoomButton_ = addButton(QStringLiteral("缩放"), ZoomIcon, QStringLiteral("缩放"));
    setupButton_ = addButton(QStringLiteral("设置"), SetupIcon, QStringLiteral("打印机设置"));
    printButton_ = addButton(QStringLiteral("打印"), PrintIcon, QStringLiteral("打印全部页"));
    closeButton_ = addButton(QStringLiteral("关闭"), CloseIcon, QStringLiteral("关闭预览"));
    toolbar->addWidget(firstButton_);
    toolbar->addWidget(priorButton_);
    toolbar->addWidget(nextButton_);
    toolbar->addWidget(lastButton_);
    toolbar->addSeparator();
    toolbar->addWidget(zoomButton_);
    toolbar->addSeparator();
    toolbar->addWidget(setupButton_);
    toolbar->addWidget(printButton_);
    toolbar->addSeparator();
    toolbar->addWidget(closeButton_);

    connect(firstButton_, &QToolButton::clicked, this, &FdyPreview1::firstPage);
    connect(priorButton_, &QToolButton::clicked, this, &FdyPreview1::priorPage);
    connect(nextButton_, &QToolButton::clicked, this, &FdyPreview1::nextPage);
    connect(lastButton_, &QToolButton::clicked, this, &FdyPreview1::lastPage);
    // clicked() comes with the release of the mouse button.
    connect(zoomButton_, &QToolButton::clicked, this, &FdyPreview1::showZoomMenu);
    connect(setupButton_, &QToolButton::clicked, this, &FdyPreview1::setupPrinter);
    connect(printButton_, &QToolButton::clicked, this, &FdyPreview1::print);
    // While the pages go to the printer, 关闭 stops the printing instead.
    connect(closeButton_, &QToolButton::clicked, this, [this] {
        if (busy_)
            stopPrinting_ = true;
        else
            close();
    });

    zoomMenu_ = new QMenu(this);
    zoomMenu_->setObjectName(QStringLiteral("PopupMenu2"));
    auto *zoomGroup = new QActionGroup(this);
    // The enum value is stored as each action's data, so setZoom can tick the matching entry.
    const std::pair<const char *, Zoom> zooms[] = {
        {"缩放—全屏", Zoom::WholePage},
        {"缩放—页宽", Zoom::PageWidth},
        {"缩放—100%（实际打印效果）", Zoom::Actual},
        {"缩放—50%", Zoom::Half},
    };
    for (const auto &[text, zoom] : zooms) {
        QAction *action = zoomMenu_->addAction(QString::fromUtf8(text));
        action->setCheckable(true);
        action->setData(int(zoom));
        zoomGroup->addAction(action);
        // zoom = zoom copies the structured binding into the lambda, since such bindings cannot be
        // captured directly before C++20.
        connect(action, &QAction::triggered, this, [this, zoom = zoom] { setZoom(zoom); });
    }

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setAccessibleName(QStringLiteral("页面"));
    view_ = new PageView(document_, scroll_);
    view_->setObjectName(QStringLiteral("QRPreview1"));
    scroll_->setWidget(view_);
    // Watches the scroll area for resizes so the fitting zooms can recompute their factor.
    scroll_->installEventFilter(this);
    layout->addWidget(scroll_, 1);

    // The page view's pop-up menu acts as the buttons.
    const std::pair<const char *, QToolButton *> popup[] = {
        {"打印", printButton_}, {"设置", setupButton_}, {"关闭", closeButton_}};
    for (const auto &[text, button] : popup) {
        auto *action = new QAction(QString::fromUtf8(text), view_);
        // Triggering clicks the toolbar button itself, so the busy checks and 关闭's stop behaviour
        // apply to the menu as well.
        connect(action, &QAction::triggered, button, &QToolButton::click);
        view_->addAction(action);
    }
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Page Up and Page Down step pages through dialog shortcuts, because the buttons never take
    // focus.
    auto *pageUp = new QAction(this);
    pageUp->setShortcut(QKeySequence(Qt::Key_PageUp));
    connect(pageUp, &QAction::triggered, this, &FdyPreview1::priorPage);
    auto *pageDown = new QAction(this);
    pageDown->setShortcut(QKeySequence(Qt::Key_PageDown));
    connect(pageDown, &QAction::triggered, this, &FdyPreview1::nextPage);
    addAction(pageUp);
    addAction(pageDown);

    auto *statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("StatusBar1"));
    statusBar->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar);
    status_->setMinimumWidth(160);
    statusBar->addWidget(status_);
    progress_ = new QProgressBar(statusBar);
    progress_->setRange(0, 100);
    progress_->setFixedWidth(180);
    progress_->setMaximumHeight(16);
    progress_->setAccessibleName(QStringLiteral("进度"));
    statusBar->addPermanentWidget(progress_);
    layout->addWidget(statusBar);

    // Falls back to a 1280 by 960 area when no screen is known; width is capped at 1040, so on a
    // 1920 by 1080 screen the window is 1040 by 972.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 960);
    resize(std::min(1040, available.width() * 9 / 10), available.height() * 9 / 10);

    // The list layouts know their pages at once; a document that makes pages one by one
    // calls pageAvailable() and setProgress() as it goes.
    setZoom(Zoom::Actual);
    setProgress(0);
    // Raises count_ from 0 to the document's page count and selects page 1; a document with no
    // pages leaves the window at page 0 with only the desk drawn.
    pageAvailable(document_.pageCount());
    setProgress(100);
}

FdyPreview1::~FdyPreview1() = default;

// The window lives on the stack, so it is destroyed as soon as exec returns.
void FdyPreview1::preview(const ReportDocument &document, QWidget *parent)
{
    FdyPreview1 window(document, parent);
    window.exec();
}

QToolButton *FdyPreview1::addButton(const QString &caption, int icon, const QString &tip)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setIcon(makeIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(caption);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

QString FdyPreview1::statusText() const
{
    return QStringLiteral(" 第 ") + QString::number(current_) + QStringLiteral(" 页 共 ")
           + QString::number(count_) + QStringLiteral(" 页");
}

void FdyPreview1::setPrinterSource(PrinterSource source)
{
    printerSource() = std::move(source);
}

QStringList FdyPreview1::availablePrinters()
{
    // An installed source takes precedence; an empty std::function falls back to the system's
    // printer names.
    return printerSource() ? printerSource()() : QPrinterInfo::availablePrinterNames();
}

void FdyPreview1::pageAvailable(int page)
{
    // Only a larger number changes anything, so repeated or out-of-order reports of earlier pages
    // are ignored.
    if (page <= count_)
        return;
    count_ = page;
    if (current_ < 1)
        current_ = 1;
    refresh();
}

void FdyPreview1::setProgress(int percent)
{
    progress_->setValue(std::clamp(percent, 0, 100));
}

void FdyPreview1::goToPage(int page)
{
    // Requests beyond either end, and requests for the page already shown, return before the
    // scroll position is reset.
    if (page < 1 || page > count_ || page == current_)
        return;
    current_ = page;
    refresh();
    // A newly shown page always starts at its top.
    scroll_->verticalScrollBar()->setValue(0);
}

void FdyPreview1::firstPage() { goToPage(1); }
// On page 1 this asks for page 1 again, which goToPage ignores; nextPage past the last page is
// ignored in the same way.
void FdyPreview1::priorPage() { goToPage(std::max(1, current_ - 1)); }
void FdyPreview1::nextPage() { goToPage(current_ + 1); }
void FdyPreview1::lastPage() { goToPage(count_); }

void FdyPreview1::setZoom(Zoom zoom)
{
    zoom_ = zoom;
    for (QAction *action : zoomMenu_->actions())
        action->setChecked(action->data().toInt() == int(zoom));
    updateFactor();
    refresh();
}

void FdyPreview1::updateFactor()
{
    // The fitting zooms compare the page at factor 1 with the viewport minus Pad on each side.
    const QSizeF page = view_->pagePixels(1.0);
    const QSize room = scroll_->maximumViewportSize() - QSize(2, 2) * PageView::Pad;
    switch (zoom_) {
    case Zoom::WholePage:
        // Takes the smaller ratio so both dimensions fit: a 794 by 1123 pixel page in a 900 by 700
        // room gives min(1.13, 0.62) = 0.62.
        factor_ = std::min(room.width() / page.width(), room.height() / page.height());
        break;
    case Zoom::PageWidth: {
        // A page as wide as the view is taller than it: leave room for the vertical scroll bar.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
        factor_ = (room.width() - bar) / page.width();
        break;
    }
    case Zoom::Actual: factor_ = 1.0; break;
    case Zoom::Half: factor_ = 0.5; break;
    }
    // A floor of 0.05 keeps the factor positive when the viewport is tiny or not yet laid out.
    factor_ = std::max(0.05, factor_);
}

void FdyPreview1::refresh()
{
    status_->setText(statusText());
    // While printing, every page button is disabled; otherwise the buttons at an end of the report
    // are disabled.
    firstButton_->setEnabled(!busy_ && current_ > 1);
    priorButton_->setEnabled(!busy_ && current_ > 1);
    nextButton_->setEnabled(!busy_ && current_ < count_);
    lastButton_->setEnabled(!busy_ && current_ < count_);
    view_->showPage(current_, factor_);
}

bool FdyPreview1::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two fitting zooms depend on the viewport size, so only they recompute on resize;
    // the event is still passed on unchanged.
    if (watched == scroll_ && event->type() == QEvent::Resize
        && (zoom_ == Zoom::WholePage || zoom_ == Zoom::PageWidth)) {
        updateFactor();
        refresh();
    }
    return QDialog::eventFilter(watched, event);
}

void FdyPreview1::showZoomMenu()
{
    if (busy_)
        return;
    // Placed in global coordinates at the button's lower left corner.
    zoomMenu_->popup(zoomButton_->mapToGlobal(QPoint(0, zoomButton_->height())));
}

bool FdyPreview1::setupPrinter()
{
    if (busy_)
        return false;
    const QStringList names = availablePrinters();
    if (names.isEmpty()) {
        Messages::warning(QStringLiteral("找不到打印机，请安装打印机！"), this);
        return false;
    }
    // A native printer whose name is not installed is switched to the system default, or to the
    // first listed name when the default is missing; PDF output keeps its settings.
    if (printer_->outputFormat() == QPrinter::NativeFormat
        && !names.contains(printer_->printerName())) {
        const QString preferred = QPrinterInfo::defaultPrinterName();
        printer_->setPrinterName(names.contains(preferred) ? preferred : names.first());
    }
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintCollateCopies);
    // The dialog only chooses the printer; printing is the preview's own button.
    if (auto *box = dialog.findChild<QDialogButtonBox *>()) {
        if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("确定"));
    }
    // Accepted settings stay on printer_ for the next 打印; nothing is printed here.
    return dialog.exec() == QDialog::Accepted;
}

bool FdyPreview1::print()
{
    if (busy_)
        return false;
    // A PDF printer with a file name chosen in set-up prints there; without a file name it falls
    // through to the save dialog below.
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        if (!printer_->outputFileName().isEmpty())
            return printTo(*printer_);
    } else {
        const QStringList names = availablePrinters();
        if (!names.isEmpty()) {
            if (!names.contains(printer_->printerName())) {
                const QString preferred = QPrinterInfo::defaultPrinterName();
                printer_->setPrinterName(names.contains(preferred) ? preferred : names.first());
            }
            return printTo(*printer_);
        }
    }
    // No printer to print on: the report can still be kept as a PDF file.
    QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("保存为PDF文件"),
        QDir::home().filePath(document_.title() + QStringLiteral(".pdf")),
        QStringLiteral("PDF文件(*.pdf)"));
    if (file.isEmpty())
        return false;
    // "report.PDF" is kept as it is, while "report" becomes "report.pdf".
    if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        file += QStringLiteral(".pdf");
    // A separate printer, so a PDF saved this way leaves printer_'s settings untouched.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(file);
    return printTo(pdf);
}

bool FdyPreview1::printTo(QPrinter &printer)
{
    setBusy(true);
    setProgress(0);
    // Cleared before each run, so a stop requested during an earlier print cannot cancel this one.
    stopPrinting_ = false;
    const bool ok = printReport(document_, printer, [this](int done, int total) {
        // Percent of pages done: 3 of 8 gives 37; max(1, total) keeps a total of zero from
        // dividing by zero.
        setProgress(done * 100 / std::max(1, total));
        // The window's other commands are disabled meanwhile; 关闭 and Esc stop the printing.
        QCoreApplication::processEvents();
        // Once 关闭 or Esc has set stopPrinting_, the callback returns false.
        return !stopPrinting_;
    });
    setProgress(100);
    setBusy(false);
    // A stopped print returns false without a message; only other failures show a warning.
    if (!ok && !stopPrinting_)
        Messages::warning(QStringLiteral("打印失败！"), this);
    return ok;
}

void FdyPreview1::reject()
{
    // Esc arrives here, so during printing it stops the job instead of closing the window.
    if (busy_)
        stopPrinting_ = true;
    else
        QDialog::reject();
}

void FdyPreview1::setBusy(bool busy)
{
    busy_ = busy;
    // Zoom, set-up and print are disabled while busy; 关闭 stays enabled so it can stop the print,
    // and refresh() disables the page buttons.
    for (QToolButton *button : {zoomButton_, setupButton_, printButton_})
        button->setEnabled(!busy);
    closeButton_->setToolTip(busy ? QStringLiteral("停止打印") : QStringLiteral("关闭预览"));
    // The pop-up menu's actions follow the same busy state as the buttons.
    for (QAction *action : view_->actions())
        action->setEnabled(!busy);
    refresh();
}
