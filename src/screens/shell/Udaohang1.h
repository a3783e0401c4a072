#pragma once
// Fdaohang1, "业务导航图": a picture of the shop's daily flow whose captions (and the drawings
// above them) choose the main window's own menu items, so a click obeys the operator's
// permissions exactly as the menu does. The window never reaches for the main window: it is
// handed a way to look the menu items up by name.
#include <QLabel>
#include <QWidget>
#include <functional>

class QAction;

class Fdaohang1 : public QWidget {
    Q_OBJECT
public:
    // Finds a menu item by its object name ("actPurchase"); null when there is none.
    using ActionLookup = std::function<QAction *(const QString &objectName)>;

    explicit Fdaohang1(ActionLookup actions, QWidget *parent = nullptr);

    // The clickable caption with this text ("采购商品") and the invisible hot area over its drawing.
    QLabel *caption(const QString &text) const;
    QWidget *drawingArea(const QString &text) const;
    // The top picture: a double click visits the maker's web site.
    QWidget *Image1;
    QLabel *LabelBuild;

    // The captions in the order of the flow, with the menu item each chooses.
    struct Node {
        const char16_t *caption;
        const char *action;
    };
    static const QList<Node> &nodes();

    // Normal and mouse-over colours of a caption.
    static QColor normalColour();
    static QColor hoverColour();

signals:
    // The window is closing (and will be destroyed).
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    ActionLookup actions_;
};
