// The employee list and its dialog: required name and sex, the salary kept to two decimals and
// never empty, digits-only identity numbers, the sex kept for the next entry, duplicates only
// when adding, deletion with the count.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/master/Utjyg1.h"
#include "screens/master/Uyg1.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using Command = ListScreen::Command;

namespace {

// Reads an employee's salary by name as a raw integer turned into a Decimal, in the same form as
// scalarDec elsewhere.
Decimal storedSalary(const QString &name)
{
    return Decimal::fromRaw(
        DM1().ADOC1.scalar(Sql("select jbgz from yg where xm=?", {name})).toLongLong());
}

}  // namespace

// Each case types a salary and first saves with an empty name, so the save is refused but the
// field is still rewritten. It then saves under a new name to check the stored value. For example,
// 3500.555 shows and stores 3500.56, and 0.005 becomes 0.01. 8a0-0 keeps only 800 because letters
// and the minus sign are not accepted, and 1.2.3 keeps 1.23 because the second point is refused.
TEST(EmployeeDialog, SalaryIsRewrittenToTwoDecimalsAndAnEmptiedOneIsZero)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjyg1 d(EditDialog::Mode::Add);
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("新增员工资料"));
    EXPECT_EQ(d.ST1->text(), QStringLiteral("新增"));
    EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));
    const struct {
        const char *typed;
        const char *shown;  // after 保存 (with the name still blank, so nothing is saved)
        const char *stored;
    } cases[] = {
        {"3500.555", "3500.56", "3500.56"}, {"", "0", "0"},           {"2.44449", "2.44", "2.44"},
        {"1200.5", "1200.5", "1200.5"},     {"0.005", "0.01", "0.01"}, {"8a0-0", "800", "800"},
        {"1.2.3", "1.23", "1.23"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Select-all followed by Backspace empties the field as a user would, and the dialog must
        // put 0 back at once.
        d.Edit6->selectAll();
        QTest::keyClick(d.Edit6, Qt::Key_Backspace);
        EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));  // never empty
        QTest::keyClicks(d.Edit6, QString::fromUtf8(c.typed));

        rec.clear();
        d.Edit1->clear();
        // This save fails on the empty name with that as its only message, and the salary must
        // already be rewritten by then.
        d.save();
        EXPECT_EQ(rec.texts(), QStringList({"姓名不可为空！"}));
        EXPECT_EQ(d.Edit6->text(), QString::fromUtf8(c.shown));

        const QString name = QStringLiteral("员工%1").arg(++n);
        d.Edit1->setText(name);
        // After a successful add the salary field starts again at 0.
        d.save();
        EXPECT_EQ(storedSalary(name), *Decimal::parse(QString::fromUtf8(c.stored)));
        EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));
    }
    // One row per case shows that every named save went through.
    EXPECT_EQ(rowsIn("yg"), n);
}

// The name and the other text fields are saved trimmed. The dialog stays open after a save. Each
// refusal raises exactly one message and moves focus to the field at fault.
TEST(EmployeeDialog, KeepsTheSexForTheNextEntryAndChecksNameSexAndDuplicates)
{
    TestDb t;
    Messages::Recorder rec;
    Ftjyg1 d(EditDialog::Mode::Add);
    d.show();
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("男"));
    d.Edit1->setText(QStringLiteral(" 王芳 "));
    d.ComboBox1->setCurrentText(QStringLiteral("女"));
    const QList<QLineEdit *> others = {d.Edit2, d.Edit3, d.Edit4, d.Edit5, d.Edit7, d.Edit8};
    const QStringList typed = {"发型师", " 美发部", "139", "东风路", "410105", "兼职 "};
    for (int i = 0; i < others.size(); ++i)
        others[i]->setText(typed[i]);
    d.Edit6->setText(QStringLiteral("3000"));
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    Dataset &ds = DM1().AQyg1;
    ASSERT_EQ(ds.recordCount(), 1);
    // The stored salary 3000 reads back without decimals, and the spaces typed around the name,
    // the department and the remark are gone.
    EXPECT_EQ(QStringList({ds.text("xm"), ds.text("xb"), ds.text("zw"), ds.text("bm"), ds.text("dh"),
                           ds.text("dz"), ds.text("jbgz"), ds.text("sfz"), ds.text("bz")})
                  .join(','),
              QStringLiteral("王芳,女,发型师,美发部,139,东风路,3000,410105,兼职"));
    // Ready for the next employee: the sex stays, the rest starts again.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("女"));
    EXPECT_TRUE(d.Edit1->text().isEmpty());
    for (QLineEdit *e : others)
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));
    EXPECT_EQ(d.focusWidget(), d.Edit1);

    // Index -1 clears the combo box so that no sex is chosen. The third case reuses the name
    // already saved, which is a duplicate in add mode and is the only refusal given as a warning.
    const struct {
        const char *name;
        int sex;  // -1: no choice
        const char *message;
        Messages::Kind kind;
        QWidget *focus;
    } refusals[] = {
        {"  ", 0, "姓名不可为空！", Messages::Kind::Info, d.Edit1},
        {"李娜", -1, "性别不可为空！", Messages::Kind::Info, d.ComboBox1},
        {"王芳", 1, "员工不可重复！", Messages::Kind::Warning, d.Edit1},
    };
    // Focus is moved to Edit2 before each save, so the expected focus proves that the save itself
    // moved it.
    for (const auto &r : refusals) {
        rec.clear();
        d.Edit1->setText(QString::fromUtf8(r.name));
        d.ComboBox1->setCurrentIndex(r.sex);
        d.Edit2->setFocus();
        d.save();
        ASSERT_EQ(rec.entries().size(), 1);
        EXPECT_EQ(rec.last(), QString::fromUtf8(r.message));
        EXPECT_EQ(rec.entries()[0].kind, r.kind);
        EXPECT_EQ(d.focusWidget(), r.focus) << r.message;
    }
    EXPECT_EQ(rowsIn("yg"), 1);
}

// Keystrokes other than digits are dropped as they are typed: 41a01-05 x keeps 410105, and a lone
// X leaves the field empty.
TEST(EmployeeDialog, IdentityNumberTakesDigitsOnly)
{
    TestDb t;
    Ftjyg1 d(EditDialog::Mode::Add);
    d.show();
    const struct {
        const char *typed;
        const char *kept;
    } cases[] = {{"410105199001011234", "410105199001011234"}, {"41a01-05 x", "410105"}, {"X", ""}};
    for (const auto &c : cases) {
        d.Edit7->clear();
        QTest::keyClicks(d.Edit7, QString::fromUtf8(c.typed));
        EXPECT_EQ(d.Edit7->text(), QString::fromUtf8(c.kept)) << c.typed;
    }
}

// The helper adds the first employee with a zero salary and the insert adds the second with 4200,
// so column 6 shows 0.00 and 4200.00. Row 1 is selected so that the dialog opens on the second
// employee.
TEST(EmployeeList, ModifyFillsTheDialogAndAcceptsATakenName)
{
    TestDb t;
    Messages::Recorder rec;
    addEmployee(QStringLiteral("王芳"), QStringLiteral("女"));
    DM1().ADOC1.exec(Sql("insert into yg (xm, xb, zw, bm, dh, dz, jbgz, sfz, bz) "
                         "values (?,?,?,?,?,?,?,?,?)",
                         {u"李娜", u"女", u"店长", u"前台", u"137", u"人民路", Decimal::fromInt(4200),
                          u"4101", u"老员工"}));
    Fyg1 list;
    list.show();
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    EXPECT_EQ(gridColumn(list, 6), QStringList({"0.00", "4200.00"}));
    list.grid()->selectRow(1);
    // The first callback drives the modal dialog that the second callback opens.
    withModal<Ftjyg1>(
        [](Ftjyg1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改员工资料"));
            EXPECT_EQ(d.ST1->text(), QStringLiteral("修改"));
            EXPECT_EQ(QStringList({d.Edit1->text(), d.ComboBox1->currentText(), d.Edit2->text(),
                                   d.Edit3->text(), d.Edit4->text(), d.Edit5->text(),
                                   d.Edit6->text(), d.Edit7->text(), d.Edit8->text()})
                          .join(','),
                      QStringLiteral("李娜,女,店长,前台,137,人民路,4200,4101,老员工"));
            // Modify mode makes no duplicate test, so the first employee's name is accepted for
            // the second. 4300.125 rounds to 4300.13.
            d.Edit1->setText(QStringLiteral("王芳"));
            d.Edit6->setText(QStringLiteral("4300.125"));
            d.save();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        },
        [&] { list.run(Command::Modify); });
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    EXPECT_EQ(gridColumn(list, 0), QStringList({"王芳", "王芳"}));
    EXPECT_EQ(gridColumn(list, 6), QStringList({"0.00", "4300.13"}));
}

// The first answer cancels, so nothing is deleted and the count stays 2. The next Delete removes
// the first row, and the last one leaves an empty table with a count of 0.
TEST(EmployeeList, DeleteAsksAboutTheEmployeeAndRefreshesTheCount)
{
    TestDb t;
    Messages::Recorder rec;
    addEmployee(QStringLiteral("王芳"));
    addEmployee(QStringLiteral("李娜"));
    Fyg1 list;
    list.show();
    rec.answer(Messages::Answer::Cancel);
    list.run(Command::Delete);
    EXPECT_EQ(rec.texts(), QStringList({"确定要删除此员工么？"}));
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    list.run(Command::Delete);
    EXPECT_EQ(gridColumn(list, 0), QStringList({"李娜"}));
    EXPECT_EQ(list.countText(), QStringLiteral("1"));
    list.run(Command::Delete);
    EXPECT_EQ(list.countText(), QStringLiteral("0"));
    EXPECT_EQ(rowsIn("yg"), 0);
}
