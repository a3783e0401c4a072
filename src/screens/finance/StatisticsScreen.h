#pragma once
// What the sales statistics (Fxstj1) and the purchase statistics (Fcgtj1) share: a list of summary
// lines computed on demand by the statistics dialog, the grouping column, the totals, the
// detail command that opens the journal's list on exactly the conditions of the current line,
// and the printed report with the grouping column's heading.
#include "logic/finance/statistics.h"
#include "widgets/ListScreen.h"
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class StatisticsScreen : public ListScreen {
    Q_OBJECT
public:
    struct Config {
        Statistics::Source source;
        QString caption;      // "销售统计表"
        QString partyTitle;   // the grouping column's title by the party: "会员卡号", "厂商"
        QString report;       // "Fdyxstj1"
        QString detailForm;   // the journal's list: "Fxsfx1", "Fcgfx1"
        QString detailMissing;  // shown when that list is not part of the program
    };

    StatisticsScreen(Dataset &dataset, Config config, QWidget *parent = nullptr);

    const Config &config() const { return config_; }
    // Discards the result: closed dataset, totals "0", the grouping column as chosen.
    void discard(Statistics::Grouping grouping);
    // Computes and shows the summary; false when the user cancelled a long run. Throws DbError.
    bool compute(const Statistics::Filter &filter);
    // The conditions of the result shown.
    const Statistics::Filter &filter() const { return filter_; }
    // The detail of the current line; the journal's list, or nullptr.
    ListScreen *showDetail();

protected:
    // Cost and profit: only sales statistics show them, and only to "系统管理员".
    virtual bool showsCost() const { return false; }
    void applyCostVisibility();
    virtual void openDialog() = 0;
    void showEvent(QShowEvent *event) override;

private:
    void print();
    void exportGrid();
    bool guardOpen();

    Config config_;
    Statistics::Filter filter_;
};

// The statistics dialog "按条件统计" of both screens.
class StatisticsDialog : public QueryDialog {
    Q_OBJECT
public:
    StatisticsDialog(StatisticsScreen &screen, const QString &partyCaption,
                     const QString &outCaption, const QString &partyGroupCaption,
                     QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 类型
    QLineEdit *Edit4;      // member / supplier
    QLineEdit *Edit1;      // 编码
    QLineEdit *Edit2;      // 商品名称
    QLineEdit *Edit3;      // 员工
    QRadioButton *RB1;     // 不分组统计
    QRadioButton *RB2;     // by member / supplier
    QRadioButton *RB3;     // 员工分组统计

    Statistics::Filter filter() const;

protected:
    Where conditions() override { return {}; }
    void mainAction() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Statistics::Grouping grouping() const;
    StatisticsScreen &screen_;
};
