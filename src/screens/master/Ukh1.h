#pragma once
// Fkh1, the member list "会员资料": the shop's member cards with import, add, modify, delete,
// query, print and export, the two card-state actions of the grid's pop-up menu, and the total
// balance of the listed cards in the status bar. Card "0" is the walk-in customer that the
// consumption ticket uses for customers without a card: it can be neither modified nor deleted.
#include "widgets/ListScreen.h"

class QAction;

class Fkh1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fkh1(QWidget *parent = nullptr);

    // Pop-up menu: "改标记：不可用", "改标记：可用".
    QAction *actUnusable;
    QAction *actUsable;

    // The balance total of the listed cards as the status bar shows it.
    QString balanceText() const;
    // Reads the members under these conditions (the query dialog); the balance total follows
    // with the count. Throws DbError.
    void requeryMembers(const Where &where);
    // The two card-state actions.
    void markCard(const QString &state);

protected:
    void addRecord() override;
    void queryRecords() override;
    void importRecords() override;
    bool canDelete() override;
    void deleteCurrent() override;
    void listLoaded() override;

private:
    void modifyMember();
    // Count and balance summed over the rows the list holds now.
    void refreshFromRows();

    QLabel *balance_;
};
