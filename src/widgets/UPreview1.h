#pragma once
// The print preview window: one page of a report at a time, with page stepping, zoom, printer
// set-up and printing. A screen opens it modally over the report it filled:
//
//     FdyPreview1::preview(ListReportLayout(report), this);
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QToolButton;
class ReportDocument;

class FdyPreview1 : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { WholePage, PageWidth, Actual, Half };

    // `document` must outlive the window.
    explicit FdyPreview1(const ReportDocument &document, QWidget *parent = nullptr);
    ~FdyPreview1() override;

    // Shows the preview modally; the window is gone when this returns.
    static void preview(const ReportDocument &document, QWidget *parent = nullptr);

    int currentPage() const { return current_; }
    int pageCount() const { return count_; }
    // " 第 n 页 共 m 页"
    QString statusText() const;
    Zoom zoom() const { return zoom_; }
    double zoomFactor() const { return factor_; }
    QMenu *zoomMenu() const { return zoomMenu_; }

    // The printer that "设置" chooses and "打印" prints on.
    QPrinter &printer() const { return *printer_; }
    // Prints every page on `printer`, following the progress in the status bar; 关闭 or Esc
    // meanwhile stops it (false, without a message). False (after a message) when the printer
    // could not be used.
    bool printTo(QPrinter &printer);

    // The installed printers' names. Tests replace the source; an empty one restores the system's.
    using PrinterSource = std::function<QStringList()>;
    static void setPrinterSource(PrinterSource source);
    static QStringList availablePrinters();

public slots:
    // The report has made page `page` available: the page count grows to it.
    void pageAvailable(int page);
    // How far the report has been generated or printed, 0-100.
    void setProgress(int percent);
    // A page outside 1..page count is ignored.
    void goToPage(int page);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void setZoom(FdyPreview1::Zoom zoom);
    // "缩放": the zoom menu directly below its button.
    void showZoomMenu();
    // "设置": the printer set-up; "找不到打印机，请安装打印机！" without a printer.
    bool setupPrinter();
    // "打印": every page on the chosen printer; without a printer, into a PDF file the user names.
    bool print();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;  // while printing: stops the printing

private:
    QToolButton *addButton(const QString &caption, int icon, const QString &tip);
    void refresh();
    void updateFactor();
    void setBusy(bool busy);

    const ReportDocument &document_;
    std::unique_ptr<QPrinter> printer_;
    class PageView;
    PageView *view_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QToolButton *firstButton_ = nullptr;
    QToolButton *priorButton_ = nullptr;
    QToolButton *nextButton_ = nullptr;
    QToolButton *lastButton_ = nullptr;
    QToolButton *zoomButton_ = nullptr;
    QToolButton *setupButton_ = nullptr;
    QToolButton *printButton_ = nullptr;
    QToolButton *closeButton_ = nullptr;
    QMenu *zoomMenu_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *progress_ = nullptr;
    int current_ = 0;
    int count_ = 0;
    Zoom zoom_ = Zoom::Actual;
    double factor_ = 1.0;
    bool busy_ = false;
    bool stopPrinting_ = false;
};
