// The supplier list, its dialog and its query: validation, entry in series, duplicates only
// when adding, digit-only postal codes, the query conditions, guards, deletion, sorting, print.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "widgets/UPreview1.h"
#include "widgets/Udr1.h"
#include "screens/master/Ucxghs1.h"
#include "screens/master/Ughs1.h"
#include "screens/master/Utjghs1.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using Command = ListScreen::Command;

TEST(SupplierDialog, RefusesABlankNameAndAddsSuppliersOneAfterAnother)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjghs1 d(EditDialog::Mode::Add);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增厂商资料"));
    EXPECT_EQ(d.ST1->text(), QStringLiteral("新增"));
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("LabelHint"))->text(),
              QStringLiteral("带＊为必填项"));
    EXPECT_EQ(d.focusWidget(), d.Edit1);

    // A name of spaces only counts as blank. Focus is moved to Edit2 first, so the focus check
    // after the refusal proves that the dialog itself sends the user back to the name field.
    d.Edit1->setText(QStringLiteral("   "));
    d.Edit2->setText(QStringLiteral("张三"));
    d.Edit2->setFocus();
    d.save();
    // The refusal is exactly one Info message, and no row reaches ghs.
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(rec.entries()[0].kind, Messages::Kind::Info);
    EXPECT_EQ(rec.last(), QStringLiteral("名称不可为空！"));
    EXPECT_EQ(d.focusWidget(), d.Edit1);
    EXPECT_EQ(rowsIn("ghs"), 0);

    // Every field is written trimmed, into its own column (the dialog's order differs from
    // the table's: address before fax).
    const QList<QLineEdit *> edits = {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit5,
                                      d.Edit6, d.Edit7, d.Edit8, d.Edit9};
    // The name, the contact and the remark carry spaces at their ends, which saving must strip.
    // The space inside the account number stays, because trimming only touches the ends.
    const QStringList typed = {" 华美日化 ", "张三 ", "13800001111", "东风路1号", "0371-6000",
                               "450000", "工商银行", "6222 0001", " 月结 "};
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(typed[i]);
    // Clearing the recorder here means the emptiness check below covers this save alone.
    rec.clear();
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    // In Add mode a successful save empties every field and puts focus back on Edit1, ready for
    // the next supplier.
    EXPECT_TRUE(d.isVisible());  // stays open for the next supplier
    for (QLineEdit *e : edits)
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(d.focusWidget(), d.Edit1);
    Dataset &ds = DM1().AQghs1;
    ASSERT_EQ(ds.recordCount(), 1);
    // The columns are listed in the dialog's field order, so Edit4 maps to lxdz (address) and
    // Edit5 to lxcz (fax), even though the table declares them the other way round.
    const QStringList columns = {"mc", "lxr", "lxdh", "lxdz", "lxcz", "yb", "yhmc", "yhzh", "bz"};
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(ds.text(columns[i]), typed[i].trimmed()) << columns[i].toStdString();

    // The same name without the spaces matches the stored, trimmed row. The result is a Warning,
    // the text stays in Edit1 for correction, and the row count stays at 1.
    d.Edit1->setText(QStringLiteral("华美日化"));
    d.save();
    EXPECT_EQ(rec.entries().last().kind, Messages::Kind::Warning);
    EXPECT_EQ(rec.last(), QStringLiteral("厂商不可重复！"));
    EXPECT_EQ(d.Edit1->text(), QStringLiteral("华美日化"));
    EXPECT_EQ(rowsIn("ghs"), 1);

    // A new name saves even though the other fields are empty after the last clear. The dialog
    // then stays open again.
    d.Edit1->setText(QStringLiteral("丽源发品"));
    d.save();
    EXPECT_EQ(rowsIn("ghs"), 2);
    EXPECT_TRUE(d.isVisible());
}

TEST(SupplierDialog, EnterWalksTheFieldsAndSavesFromTheRemark)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjghs1 d(EditDialog::Mode::Add);
    d.show();
    d.activateWindow();
    d.Edit1->setText(QStringLiteral("华美日化"));
    // Return in each of Edit1 to Edit7 moves focus on. After the seventh press, focus is on Edit8.
    for (QLineEdit *e : {d.Edit1, d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit6, d.Edit7}) {
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_NE(d.focusWidget(), e);
    }
    EXPECT_EQ(d.focusWidget(), d.Edit8);
    // Return in the remark field, Edit9, saves instead of moving on. The emptied Edit1 shows the
    // Add-mode reset.
    QTest::keyClick(d.Edit9, Qt::Key_Return);
    EXPECT_EQ(rowsIn("ghs"), 1);
    EXPECT_TRUE(d.Edit1->text().isEmpty());
}

TEST(SupplierList, RenamingToATakenNameThroughModifyIsAccepted)
{
    TestDb t;
    Messages::Recorder rec;
    addSupplier(QStringLiteral("华美日化"));
    // This row is inserted with lxcz before lxdz. The dialog must still show the address before
    // the fax, as the expected string checks.
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into ghs (mc, lxr, lxdh, lxcz, lxdz, yb, yhmc, "
                                        "yhzh, bz) values (?,?,?,?,?,?,?,?,?)"),
                         {u"丽源发品", u"李四", u"139", u"传真", u"地址", u"100000", u"农行",
                          u"6228", u"备注"}));
    Fghs1 list;
    list.show();
    // Row 1 is 丽源发品. The Modify dialog must be filled from the selected row, not from the first
    // one.
    list.grid()->selectRow(1);
    // withModal runs the first lambda on the Ftjghs1 dialog that the second lambda opens modally.
    withModal<Ftjghs1>(
        [](Ftjghs1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改厂商资料"));
            EXPECT_EQ(d.ST1->text(), QStringLiteral("修改"));
            const QStringList shown = {d.Edit1->text(), d.Edit2->text(), d.Edit3->text(),
                                       d.Edit4->text(), d.Edit5->text(), d.Edit6->text(),
                                       d.Edit7->text(), d.Edit8->text(), d.Edit9->text()};
            EXPECT_EQ(shown.join(','),
                      QStringLiteral("丽源发品,李四,139,地址,传真,100000,农行,6228,备注"));
            // Renaming to a name another row already has is accepted in Modify mode. The duplicate
            // check applies only when adding. The surrounding spaces are still trimmed, which is
            // why the count query below finds 2.
            d.Edit1->setText(QStringLiteral(" 华美日化 "));
            d.save();
            EXPECT_FALSE(d.isVisible());  // modify closes after saving
            EXPECT_EQ(d.result(), QDialog::Accepted);
        },
        [&] { list.run(Command::Modify); });
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    // After the modal closes, the list is re-read, so both grid rows show the new name and the
    // count reads 2.
    EXPECT_EQ(gridColumn(list, 0), QStringList({"华美日化", "华美日化"}));
    EXPECT_EQ(DM1().ADOC1.scalar(Sql("select count(*) from ghs where mc=?", {u"华美日化"})).toInt(), 2);
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
}

TEST(SupplierDialog, PostalCodeTakesAtMostSixDigits)
{
    TestDb t;
    Ftjghs1 d(EditDialog::Mode::Add);
    d.show();
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {{"450000", "450000"}, {"12a3b4567", "123456"}, {"abc-", ""}, {"45 00.1", "45001"}};
    for (const auto &c : cases) {
        // Each case starts from an empty field, so the six-digit limit is not shared between
        // cases.
        d.Edit6->clear();
        QTest::keyClicks(d.Edit6, QString::fromUtf8(c.typed));
        EXPECT_EQ(d.Edit6->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
}

TEST(SupplierQuery, NameAlwaysFiltersOtherFieldsOnlyWhenFilled)
{
    TestDb t;
    Messages::Recorder rec;
    addSupplier(QStringLiteral("华美日化"), QStringLiteral("张三"), QStringLiteral("13800001111"),
                QStringLiteral("东风路1号"));
    addSupplier(QStringLiteral("张记发品"), QStringLiteral("李四"), QStringLiteral("0371-66"),
                QStringLiteral("人民路8号"));
    // The quote in O'Neil and the percent sign in 100%纯 must match only themselves. If % acted as
    // a pattern, the "%" case would return every row.
    addSupplier(QStringLiteral("O'Neil美容"), QStringLiteral("王五"), QStringLiteral("13900002222"),
                QStringLiteral(""));
    addSupplier(QStringLiteral("100%纯"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""));
    Fghs1 list;
    list.show();
    ASSERT_EQ(list.countText(), QStringLiteral("4"));

    // An empty name matches every supplier. A blank contact, phone or address adds no condition,
    // which is why 100%纯, with all of them empty, appears in the unfiltered cases. Filled
    // conditions combine, so "四" with "路" leaves only 张记发品.
    const struct {
        const char *name, *contact, *phone, *address;
        QStringList found;
    } cases[] = {
        // only the contact person: whatever the name (张记发品 has 张 in its name only)
        {"", "张", "", "", {"华美日化"}},
        {"", "", "", "", {"华美日化", "张记发品", "O'Neil美容", "100%纯"}},
        {"", "  ", "", "", {"华美日化", "张记发品", "O'Neil美容", "100%纯"}},
        {"O'N", "", "", "", {"O'Neil美容"}},  // a quote is a character like any other
        {"%", "", "", "", {"100%纯"}},
        {"", "", "138", "", {"华美日化"}},
        {"", "", "", "路", {"华美日化", "张记发品"}},
        {"", "四", "", "路", {"张记发品"}},
        {"华美", "李", "", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.contact + "|" + c.phone + "|" + c.address);
        withModal<Fcxghs1>(
            [&](Fcxghs1 &q) {
                EXPECT_EQ(q.windowTitle(), QStringLiteral("按条件查询"));
                EXPECT_EQ(q.focusWidget(), q.Edit1);
                q.Edit1->setText(QString::fromUtf8(c.name));
                q.Edit2->setText(QString::fromUtf8(c.contact));
                q.Edit3->setText(QString::fromUtf8(c.phone));
                q.Edit4->setText(QString::fromUtf8(c.address));
                // Each query replaces the list's rows, so the cases do not narrow one another.
                QTest::keyClick(q.Edit4, Qt::Key_Return);  // Enter in the address runs 查询
            },
            [&] { list.run(Command::Query); });
        // Rows come back in insertion order.
        EXPECT_EQ(gridColumn(list, 0), c.found);
        EXPECT_EQ(list.countText(), QString::number(c.found.size()));
    }
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();

    // 关闭 leaves the list as it was; the fields start empty every time.
    withModal<Fcxghs1>(
        [](Fcxghs1 &q) {
            // The fields of a fresh query dialog are empty, even though the last case filled them.
            EXPECT_TRUE(q.Edit1->text().isEmpty() && q.Edit2->text().isEmpty());
            q.Edit1->setText(QStringLiteral("无此厂商"));
            q.closeButton()->click();
        },
        [&] { list.run(Command::Query); });
    // The count 0 is left over from the last case, 华美 with 李. Closing the dialog with 关闭 runs no
    // query.
    EXPECT_EQ(list.countText(), QStringLiteral("0"));
}

TEST(SupplierList, DeleteAsksFirstAndTheCountFollowsDownToZero)
{
    TestDb t;
    Messages::Recorder rec;
    for (const char16_t *n : {u"甲", u"乙", u"丙"})
        addSupplier(QString::fromUtf16(n));
    Fghs1 list;
    list.show();
    // Row 1 is 乙, the row that the confirmed delete must remove.
    list.grid()->selectRow(1);

    // A Cancel answer to the question must leave all three rows in place.
    rec.answer(Messages::Answer::Cancel);
    list.run(Command::Delete);
    ASSERT_EQ(rec.entries().size(), 1);
    EXPECT_EQ(rec.entries()[0].kind, Messages::Kind::Question);
    EXPECT_EQ(rec.entries()[0].caption, QStringLiteral("提示"));
    EXPECT_EQ(rec.last(), QStringLiteral("确定要删除此厂商么？"));
    EXPECT_EQ(rowsIn("ghs"), 3);

    // This delete goes through and removes the selected 乙, leaving 甲 and 丙 with the count at 2.
    list.run(Command::Delete);
    EXPECT_EQ(gridColumn(list, 0), QStringList({"甲", "丙"}));
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    list.run(Command::Delete);
    list.run(Command::Delete);
    EXPECT_EQ(rowsIn("ghs"), 0);
    EXPECT_EQ(list.countText(), QStringLiteral("0"));
    rec.clear();
    // On an open but empty list, Delete warns instead of asking for confirmation.
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({"没有数据可删除，请先查询！"}));
}

TEST(SupplierList, TitleClicksSortAscendingDescendingAscendingWithABoldTitle)
{
    TestDb t;
    // The contacts run opposite to the names, so sorting by contact (lxr) gives c, b, a.
    addSupplier(QStringLiteral("b"), QStringLiteral("y"));
    addSupplier(QStringLiteral("c"), QStringLiteral("x"));
    addSupplier(QStringLiteral("a"), QStringLiteral("z"));
    Fghs1 list;
    list.show();
    QHeaderView *header = list.grid()->horizontalHeader();
    // The click lands 10 pixels into the section, halfway down the header.
    auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
    };
    // A title is bold when the model reports a bold font for that header section.
    auto bold = [&](int section) {
        return list.model()->headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    };
    const struct {
        int section;
        const char *sort;
        QStringList names;
    } clicks[] = {
        {0, "mc ASC", {"a", "b", "c"}},  {0, "mc DESC", {"c", "b", "a"}},
        {0, "mc ASC", {"a", "b", "c"}},  {1, "lxr ASC", {"c", "b", "a"}},
        {1, "lxr DESC", {"a", "b", "c"}},
    };
    for (const auto &c : clicks) {
        click(c.section);
        EXPECT_EQ(list.dataset().sort(), QString::fromLatin1(c.sort));
        EXPECT_EQ(gridColumn(list, 0), c.names) << c.sort;
        EXPECT_TRUE(bold(c.section));
        // The index 1 - section is the other of the two columns, whose title must not be bold.
        EXPECT_FALSE(bold(1 - c.section));
    }
}

TEST(SupplierList, CommandsOnAClosedOrEmptyListOnlyWarn)
{
    TestDb t;
    Messages::Recorder rec;
    // Before the list is shown, every command meets a closed dataset and gives the closed-table
    // warning.
    Fghs1 list;  // not shown yet: its dataset is closed
    const QString closed = QStringLiteral("数据表未打开，请先查询！");
    const struct {
        Command command;
        QString ifClosed, ifEmpty;
    } cases[] = {
        {Command::Modify, closed, QStringLiteral("没有数据可修改，请先查询！")},
        {Command::Delete, closed, QStringLiteral("没有数据可删除，请先查询！")},
        {Command::Print, closed, QStringLiteral("没有数据可打印，请先查询！")},
        {Command::Export, closed, {}},
    };
    for (const auto &c : cases) {
        rec.clear();
        list.run(c.command);
        ASSERT_EQ(rec.entries().size(), 1);
        EXPECT_EQ(rec.entries()[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(rec.last(), c.ifClosed);
    }
    list.show();
    // Showing the list opens its dataset, so the second loop meets an empty but open list.
    ASSERT_TRUE(list.dataset().isActive());
    for (const auto &c : cases) {
        if (c.ifEmpty.isEmpty())
            continue;
        rec.clear();
        list.run(c.command);
        EXPECT_EQ(rec.texts(), QStringList({c.ifEmpty}));
    }
}

TEST(SupplierList, PrintsEveryRowInThePreview)
{
    TestDb t;
    // Forty rows, enough to need a second A4 page in the preview.
    for (int i = 1; i <= 40; ++i)
        addSupplier(QStringLiteral("厂商%1").arg(i));
    Fghs1 list;
    list.show();
    withModal<FdyPreview1>(
        [](FdyPreview1 &p) {
            EXPECT_EQ(p.windowTitle(), QStringLiteral("打印预览"));
            EXPECT_EQ(p.pageCount(), 2);  // 40 rows do not fit on one A4 page
        },
        [&] { list.run(Command::Print); });
}

TEST(SupplierList, ImportOpensTheSupplierImportAndRereadsTheList)
{
    TestDb t;
    Messages::Recorder rec;
    Fghs1 list;
    list.show();
    // Adding after the list is shown means the count of 1 can only come from the list re-reading
    // its rows once the import dialog closes.
    addSupplier(QStringLiteral("华美日化"));  // not yet in the list
    withModal<Fdr1>([](Fdr1 &d) { EXPECT_EQ(d.windowTitle(), QStringLiteral("导入厂商资料")); },
                    [&] { list.button(Command::Extra)->click(); });
    EXPECT_EQ(list.countText(), QStringLiteral("1"));
}

TEST(SupplierList, EnterInTheGridStepsToTheNextCellAndRow)
{
    TestDb t;
    addSupplier(QStringLiteral("甲"));
    addSupplier(QStringLiteral("乙"));
    Fghs1 list;
    list.show();
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    QTableView *grid = list.grid();
    grid->setFocus();
    // Column 8 is the last one, so Enter there wraps to column 0 of the next row.
    grid->setCurrentIndex(list.model()->index(0, 7));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), list.model()->index(0, 8));
    // Key_Enter works like Key_Return. Wrapping also moves the dataset's current row to 1.
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(grid->currentIndex(), list.model()->index(1, 0));
    EXPECT_EQ(list.dataset().currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), list.model()->index(1, 1));
}
