#pragma once
// Fsp3, the ticket's goods window ("选择商品资料"): stays open beside the consumption ticket and
// appends one priced line to it per choice. It closes with the ticket.
#include <QPointer>
#include <QWidget>

class Ftjxsd1;
class GoodsSearchPanel;

class Fsp3 : public QWidget {
    Q_OBJECT
public:
    explicit Fsp3(Ftjxsd1 *ticket, QWidget *parent = nullptr);

    GoodsSearchPanel *panel() const { return panel_; }
    // 选择: one line of the current item on the ticket. Refused quietly without a ticket.
    void choose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void closeWindow();

    QPointer<Ftjxsd1> ticket_;
    GoodsSearchPanel *panel_;
    bool shown_ = false;
};
