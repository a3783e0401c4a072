// The income/expense items and the stock-change reasons: adding with its checks and duplicate
// rules, choosing into the document's field, deleting, and title-click sorting.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/master/Urklx1.h"
#include "screens/master/Uszxm1.h"
#include "screens/master/Utjrklx1.h"
#include "screens/master/Utjszxm1.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Collects the shown text of one column for every model row, top to bottom, so that order after an
// add or a sort can be compared as a plain list. An empty model gives an empty list.
QStringList pickColumn(const PickListDialog &list, int column)
{
    QStringList out;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        out << list.model()->cellText(r, column);
    return out;
}

}  // namespace

// The cases run in turn on one open dialog, so each one sees the rows added before it. For
// example, "支出|水电费" is refused because the seeded " 水电费 " of the same kind matches once both are
// trimmed. "收入|水电费" is added because the kind differs, so only kind and name together must be
// unique.
TEST(ItemAdd, KindAndNameTogetherAreUnique)
{
    TestDb t;
    Messages::Recorder rec;
    // An entry that came in with blanks around it.
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into szxm (lb, xm) values (?, ?)"),
                         {u"支出", u" 水电费 "}));
    // The dialog is built after the seed row is inserted, so the duplicate test must find rows it
    // did not add itself.
    Ftjszxm1 d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增收支项目"));
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("收入"));
    EXPECT_EQ(d.focusWidget(), d.Edit1);

    const struct {
        const char *kind, *item;
        const char *refusal;  // nullptr: added
    } cases[] = {
        {"收入", "  ", "项目不可为空！"},
        {"收入", "租金", nullptr},
        {"支出", "租金", nullptr},  // the same name once as expense
        {"支出", " 租金 ", "项目不可重复！"},
        {"收入", "水电费", nullptr},
        {"支出", "水电费", "项目不可重复！"},
        {"收入", "it's 5%_", nullptr},
        {"收入", "it's 5%_", "项目不可重复！"},
        {"收入", "its 5%%", nullptr},
    };
    // "it's 5%_" is added and then refused, and "its 5%%" is added afterwards. So the quote is
    // stored as typed, and % and _ are compared literally rather than acting as wildcards that
    // would match other rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + "|" + c.item);
        // Cleared per case, so each case sees only its own messages.
        rec.clear();
        // Counted per case, because earlier cases have already added rows.
        const int before = rowsIn("szxm");
        d.ComboBox1->setCurrentText(QString::fromUtf8(c.kind));
        d.Edit1->setText(QString::fromUtf8(c.item));
        QTest::keyClick(d.Edit1, Qt::Key_Return);  // Enter in the item saves
        if (c.refusal) {
            EXPECT_EQ(rec.texts(), QStringList({QString::fromUtf8(c.refusal)}));
            EXPECT_EQ(rowsIn("szxm"), before);
        } else {
            // A successful add shows no message at all; the streamed text names the unexpected one
            // if this fails.
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            ASSERT_EQ(rowsIn("szxm"), before + 1);
            // The items dataset is expected to stand on the new row, with the name stored trimmed.
            EXPECT_EQ(DM1().AQszxm1.text("lb"), QString::fromUtf8(c.kind));
            EXPECT_EQ(DM1().AQszxm1.text("xm"), QString::fromUtf8(c.item).trimmed());
            EXPECT_TRUE(d.Edit1->text().isEmpty());
            // The kind stays selected after a save, so several items of one kind can be entered in
            // a row.
            EXPECT_EQ(d.ComboBox1->currentText(), QString::fromUtf8(c.kind));  // kept
        }
        // After both an add and a refusal, focus goes back to the item field and the dialog stays
        // open for the next entry.
        EXPECT_EQ(d.focusWidget(), d.Edit1);
        EXPECT_TRUE(d.isVisible());
    }
}

// The seed " 报损 " has blanks around it, yet "报损" is refused. So stored reasons are trimmed before
// the comparison, just as typed ones are ("  赠送" after "赠送").
TEST(ReasonAdd, ReasonsAreUniqueComparedTrimmed)
{
    TestDb t;
    Messages::Recorder rec;
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into rklx (lx) values (?)"), {u" 报损 "}));
    // The title and the field's accessible name both come in through the constructor; the check
    // below confirms the name reaches Edit1.
    Ftjrklx1 d(QStringLiteral("新增异动原因"), QStringLiteral("异动原因"));
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增异动原因"));
    EXPECT_EQ(d.Edit1->accessibleName(), QStringLiteral("异动原因"));
    const struct {
        const char *reason;
        const char *refusal;
    } cases[] = {
        {"", "异动原因不可为空！"},
        {"报损", "异动原因不可重复！"},
        {"赠送", nullptr},
        {"  赠送", "异动原因不可重复！"},
        {"O'Neil_%", nullptr},
        {"O'Neil_%", "异动原因不可重复！"},
        {"O'Neilx%", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        rec.clear();
        const int before = rowsIn("rklx");
        d.Edit1->setText(QString::fromUtf8(c.reason));
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        if (c.refusal) {
            EXPECT_EQ(rec.texts(), QStringList({QString::fromUtf8(c.refusal)}));
            EXPECT_EQ(rowsIn("rklx"), before);
        } else {
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            EXPECT_EQ(rowsIn("rklx"), before + 1);
            EXPECT_TRUE(d.Edit1->text().isEmpty());
        }
        EXPECT_EQ(d.focusWidget(), d.Edit1);
    }
}

TEST(LookupLists, ChooseDeleteAndEmptyListMessages)
{
    TestDb t;
    Messages::Recorder rec;
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into szxm (lb, xm) values (?, ?)"),
                         {u"收入", u"租金"}));
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into szxm (lb, xm) values (?, ?)"),
                         {u"支出", u"水电费"}));
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into rklx (lx) values (?)"), {u"报损"}));

    struct Case {
        // Builds the list dialog bound to the field that a choice is written into.
        std::function<PickListDialog *(QLineEdit *)> make;
        QString caption, chosen, chooseEmpty, deleteEmpty, question;
    };
    const Case cases[] = {
        {[](QLineEdit *e) { return new Fszxm1(e); }, "收支项目设置", "水电费",
         "没有项目可选择！", "没有项目可删除！", "确定要删除此项目么？"},
        {[](QLineEdit *e) { return new Frklx1(e); }, "异动原因设置", "报损",
         "没有异动原因可选择！", "没有异动原因可删除！", "确定要删除此异动原因么？"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        QLineEdit field;
        // The field is prefilled so that a choice visibly replaces it, and a refused choice later
        // visibly leaves it alone.
        field.setText(QStringLiteral("原值"));
        std::unique_ptr<PickListDialog> list(c.make(&field));
        list->show();
        EXPECT_EQ(list->windowTitle(), c.caption);
        // Enter on the last row chooses it into the document's field and closes.
        const int last = list->model()->rowCount() - 1;
        // With the seed rows, the last row is 水电费 in the items list and 报损, the only row, in the
        // reasons list.
        list->grid()->selectRow(last);
        QTest::keyClick(list->grid(), Qt::Key_Return);
        EXPECT_EQ(field.text(), c.chosen);
        EXPECT_EQ(list->result(), QDialog::Accepted);
        // Accepting the choice is expected to close the list's dataset along with the dialog.
        EXPECT_FALSE(list->dataset().isActive());  // closed with the dialog

        // Again, this time deleting until empty: cancel keeps, OK deletes.
        list.reset(c.make(&field));
        list->show();
        const int rows = list->model()->rowCount();
        rec.clear();
        // Only the first question is answered Cancel. The loop below expects every later question
        // to be confirmed, deleting one row per click until none are left.
        rec.answer(Messages::Answer::Cancel);
        list->BitBtn3->click();
        EXPECT_EQ(rec.texts(), QStringList({c.question}));
        EXPECT_EQ(list->model()->rowCount(), rows);
        for (int i = 0; i < rows; ++i)
            list->BitBtn3->click();
        EXPECT_EQ(list->model()->rowCount(), 0);
        // The database table behind the list is emptied too, not just the grid.
        EXPECT_EQ(rowsIn(list->dataset().table()), 0);
        rec.clear();
        // Delete comes before choose, so the expected messages come in that order. The first of
        // them, the delete refusal, is a warning.
        list->BitBtn3->click();
        list->BitBtn1->click();
        EXPECT_EQ(rec.texts(), QStringList({c.deleteEmpty, c.chooseEmpty}));
        EXPECT_EQ(rec.entries().value(0).kind, Messages::Kind::Warning);
        // The field still holds the value chosen earlier, because a choice from an empty list
        // writes nothing. The list stays open after both refusals.
        EXPECT_EQ(field.text(), c.chosen);  // the field stays as it was
        EXPECT_TRUE(list->isVisible());
    }
}

// Only controls a user can reach are checked: buttons, line edits, drop-downs and grids.
TEST(LookupLists, EveryControlHasAnAccessibleName)
{
    TestDb t;
    Fszxm1 items;
    Frklx1 reasons;
    Ftjszxm1 item;
    Ftjrklx1 reason(QStringLiteral("新增异动原因"), QStringLiteral("异动原因"));
    for (QWidget *screen : std::initializer_list<QWidget *>{&items, &reasons, &item, &reason}) {
        for (QWidget *w : screen->findChildren<QWidget *>()) {
            const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                                 || qobject_cast<QComboBox *>(w) || qobject_cast<QTableView *>(w);
            // The line edit inside a drop-down is skipped, because the drop-down's own name stands
            // for it.
            if (!control || qobject_cast<QComboBox *>(w->parentWidget()))
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << screen->metaObject()->className() << " " << w->metaObject()->className();
        }
    }
}

TEST(LookupLists, AddFromTheListShowsTheNewEntryAndTitlesSort)
{
    TestDb t;
    Messages::Recorder rec;
    // Seeded out of pinyin order, so the later sort checks can tell a sort from insertion order.
    for (const char16_t *name : {u"赠送", u"报损", u"盘盈"})
        DM1().ADOC1.exec(Sql(QStringLiteral("insert into rklx (lx) values (?)"), {name}));
    Frklx1 list;
    list.show();
    // The first function acts on the Ftjrklx1 dialog that the second one opens through the list's
    // add button.
    withModal<Ftjrklx1>(
        [](Ftjrklx1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("新增异动原因"));
            d.Edit1->setText(QStringLiteral("过期"));
            d.save();
        },
        [&] { list.BitBtn2->click(); });
    // Before any title click, the new reason appears last, after the seeded rows in insertion
    // order.
    EXPECT_EQ(pickColumn(list, 0), QStringList({"赠送", "报损", "盘盈", "过期"}));

    QHeaderView *titles = list.grid()->horizontalHeader();
    // Names sort in pinyin order: bao, guo, pan, zeng.
    const QStringList ascending = {"报损", "过期", "盘盈", "赠送"};
    QStringList descending(ascending.rbegin(), ascending.rend());
    // Three clicks on the same title give ascending, then descending, then ascending again, so
    // each click reverses the previous order.
    for (const QStringList &expected : {ascending, descending, ascending}) {
        // Emitting the header signal directly runs the sort without needing a mouse position on
        // the title.
        emit titles->sectionClicked(0);
        EXPECT_EQ(pickColumn(list, 0), expected);
    }

    // The items list opens its own add dialog with 收入 preselected.
    Fszxm1 items;
    items.show();
    withModal<Ftjszxm1>(
        [](Ftjszxm1 &d) {
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("收入"));
            // Index 1 is 支出, as the listed kind below confirms.
            d.ComboBox1->setCurrentIndex(1);
            d.Edit1->setText(QStringLiteral("房租"));
            d.save();
        },
        [&] { items.BitBtn2->click(); });
    // Column 0 holds the kind and column 1 the name. Only the one new item is listed, since this
    // database has no other items.
    EXPECT_EQ(pickColumn(items, 0), QStringList({"支出"}));
    EXPECT_EQ(pickColumn(items, 1), QStringList({"房租"}));
    // Neither add nor any of the sorts raised a message.
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
}
