#pragma once
// The base of the query dialogs ("按条件查询"): text filters, drop-downs whose first entry is
// "全部", and on record lists the "日期从" range. "查询" hands the conditions to the list, which
// reads its totals and rows with them.
#include "widgets/FormDialog.h"
#include "data/Sql.h"

class ListScreen;
class QCheckBox;
class QDateEdit;
class QLabel;

class QueryDialog : public FormDialog {
    Q_OBJECT
public:
    QueryDialog(ListScreen &list, QWidget *parent = nullptr);

    ListScreen &list() const { return list_; }
    QCheckBox *dateCheck() const { return dateCheck_; }
    QDateEdit *dateFrom() const { return from_; }
    QDateEdit *dateTo() const { return to_; }
    QLabel *dateToLabel() const { return toLabel_; }

    void query() { mainAction(); }

protected:
    // The "日期从" check box with the two pickers; from <= to is kept. The "to" picker's
    // caption: most journals write it "　　至" (two ideographic spaces line it up under the
    // captions above); a few dialogs have a bare "至".
    void addDateRange(const QString &toCaption = QStringLiteral("　　至"));
    // Adds the date range to the conditions when "日期从" is ticked.
    void addDateCondition(Where &where, const QString &column) const;
    // The screen's conditions.
    virtual Where conditions() = 0;

    void mainAction() override;
    void showEvent(QShowEvent *event) override;

private:
    ListScreen &list_;
    QCheckBox *dateCheck_ = nullptr;
    QDateEdit *from_ = nullptr;
    QDateEdit *to_ = nullptr;
    QLabel *toLabel_ = nullptr;
};
