// The pickers: search as you type with literal text, what "选择" writes into the opener for each
// mark (and nothing for an unknown one), the scanning mark given back on closing, the keys and
// the double-click that choose, "新增" through each table's own dialog, title-click sorting and
// the goods category tree.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/GoodsSearchPanel.h"
#include "widgets/PickTarget.h"
#include "screens/master/Ughs2.h"
#include "screens/master/Ukh2.h"
#include "screens/master/Usp2.h"
#include "screens/master/Utjghs1.h"
#include "screens/master/Utjkh1.h"
#include "screens/master/Utjsp1.h"
#include "screens/master/Utjyg1.h"
#include "screens/master/Utjzp1.h"
#include "screens/master/Uyg2.h"
#include "screens/master/Uzp2.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

namespace {

// Builds "insert into T (c1,c2,…) values (?,?,…)" with one mark per column and binds values in the
// same order, so both lists must have equal length; for kh with four columns the marks read
// "?,?,?,?".
void insertRow(const QString &table, const QStringList &columns, const QList<Bind> &values)
{
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    DM1().ADOC1.exec(Sql().add(QStringLiteral("insert into ") + table + QStringLiteral(" (")
                                   + columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                                   + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                               values));
}

// Every member is female; ztbj defaults to 可用, and only B200 is given 不可用 so the picker can show
// it in red.
void addMember(const QString &bm, const QString &mc, const QString &ztbj = QStringLiteral("可用"))
{
    insertRow(QStringLiteral("kh"), {"bm", "mc", "xb", "ztbj"}, {bm, mc, u"女", ztbj});
}

void addWorker(const QString &xm, const QString &bm = {})
{
    insertRow(QStringLiteral("yg"), {"xm", "bm"}, {xm, bm});
}

void addMaker(const QString &mc, const QString &lxdz = {})
{
    insertRow(QStringLiteral("ghs"), {"mc", "lxdz"}, {mc, lxdz});
}

// jfjs is passed as text and parsed by Decimal::parseOrZero; "300" for Z1 is what a choice later
// writes into Edit7.
void addGift(const QString &txm, const QString &ppgg, const QString &dw = QStringLiteral("个"),
             const char *jfjs = "0")
{
    insertRow(QStringLiteral("zp"), {"txm", "ppgg", "dw", "jfjs"},
              {txm, ppgg, dw, Decimal::parseOrZero(QString::fromLatin1(jfjs))});
}

// jj and kcjg are text parsed to decimals and ztbj is always 打折; 6901 has jj 25 and kcjg 22.5,
// which tell apart the marks that write one price or the other.
void addGoods(const QString &lb, const QString &txm, const QString &ppgg,
              const QString &dw = QStringLiteral("瓶"), const char *jj = "0",
              const char *kcjg = "0")
{
    insertRow(QStringLiteral("sp"), {"lb", "txm", "ppgg", "dw", "jj", "kcjg", "ztbj"},
              {lb, txm, ppgg, dw, Decimal::parseOrZero(QString::fromLatin1(jj)),
               Decimal::parseOrZero(QString::fromLatin1(kcjg)), u"打折"});
}

// Types the text key by key; characters beyond ASCII come as the key events an input method
// gives (text without a key code).
void typeText(QWidget *field, const QString &text)
{
    // Characters below 0x80 go through keyClick with their key code; any other character becomes a
    // press and a release carrying only the text, so a field sees one text change per character
    // either way.
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(field, char(ch.unicode()));
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(field, &release);
        }
    }
}

// The texts of one grid column of a picker, top to bottom.
QStringList pickerColumn(const PickerDialog &picker, int column)
{
    QStringList out;
    // Reads cells through the picker's model row by row, so the result follows the model's current
    // sort and search.
    for (int r = 0; r < picker.panel()->model()->rowCount(); ++r)
        out << picker.panel()->model()->cellText(r, column);
    return out;
}

// A document dialog as the pickers see it: controls named as the documents name theirs, every
// write recorded, the scanning mark kept.
class Opener : public QWidget, public PickTarget {
public:
    // Creates ten line edits named as document fields, each reporting every text change as
    // "name=text"; a whole-text write through setText adds one report holding the final text.
    Opener()
    {
        for (const char *name : {"hybm", "jsr", "ghs", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                 "Edit6", "Edit7"}) {
            auto *e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            connect(e, &QLineEdit::textChanged, this, [this, name](const QString &text) {
                changes << QString::fromLatin1(name) + QLatin1Char('=') + text;
            });
        }
        // lb is a hidden label rather than a line edit, so writes to "lb" land here without any
        // change report, and text() falls back to it for any name with no line edit.
        lb = new QLabel(this);
        lb->setObjectName(QStringLiteral("lb"));
        lb->hide();
    }

    // Records the write first, then expects PickTarget::writeChild to find and fill the named
    // child; onWrite runs after each field, which lets a test act between one written field and
    // the next.
    void writePicked(const QString &field, const QString &text) override
    {
        written << field + QLatin1Char('=') + text;
        EXPECT_TRUE(PickTarget::writeChild(this, field, text)) << field.toStdString();
        if (onWrite)
            onWrite(field);
    }
    // sao starts as "xuan", so a picker that hands back "xuan" cannot be told apart from one that
    // never calls setSao.
    void setSao(const QString &mark) override { sao = mark; }

    // A name with no matching line edit, "lb" included, returns the label's text.
    QString text(const char *field) const
    {
        if (auto *e = findChild<QLineEdit *>(QString::fromLatin1(field)))
            return e->text();
        return lb->text();
    }

    QLabel *lb;
    QStringList written;  // what the picker wrote, in order
    QStringList changes;  // the change reports the fields gave, as typing gives them
    QString sao = QStringLiteral("xuan");
    std::function<void(const QString &field)> onWrite;
};

enum class Kind { Member, Employee, Supplier, Gift, Goods };

// Maps each Kind to its picker class; a value outside the enum falls through to an empty pointer.
std::unique_ptr<PickerDialog> makePicker(Kind kind, PickTarget *opener, const QString &mark)
{
    switch (kind) {
    case Kind::Member: return std::make_unique<Fkh2>(opener, mark);
    case Kind::Employee: return std::make_unique<Fyg2>(opener, mark);
    case Kind::Supplier: return std::make_unique<Fghs2>(opener, mark);
    case Kind::Gift: return std::make_unique<Fzp2>(opener, mark);
    case Kind::Goods: return std::make_unique<Fsp2>(opener, mark);
    }
    return {};
}

// A few rows in every table the pickers show, with the characters a LIKE pattern could take as
// wildcards.
void fillTables()
{
    // Names and codes carry the quote, % and _ that a LIKE pattern or SQL literal could misread;
    // 服务类 is used by a goods row but never inserted into lb.
    addMember(QStringLiteral("A100"), QStringLiteral("O'Neil"));
    addMember(QStringLiteral("A101"), QStringLiteral("百分之100%"));
    addMember(QStringLiteral("A1_2"), QStringLiteral("李_丽"));
    addMember(QStringLiteral("B200"), QStringLiteral("李丽"), QStringLiteral("不可用"));
    addWorker(QStringLiteral("张三"), QStringLiteral("美发部"));
    addWorker(QStringLiteral("张四"));
    addWorker(QStringLiteral("王五"), QStringLiteral("美容%部"));
    addMaker(QStringLiteral("丽人'日化"), QStringLiteral("广州"));
    addMaker(QStringLiteral("丽人日化"), QStringLiteral("上海_浦东"));
    addGift(QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("把"), "300");
    addGift(QStringLiteral("Z_2"), QStringLiteral("毛巾"), QStringLiteral("条"), "50");
    insertRow(QStringLiteral("lb"), {"lb"}, {u"洗护用品"});
    insertRow(QStringLiteral("lb"), {"lb"}, {u"染烫产品"});
    addGoods(QStringLiteral("洗护用品"), QStringLiteral("6901"), QStringLiteral("洗发水 500ml"),
             QStringLiteral("瓶"), "25", "22.5");
    addGoods(QStringLiteral("洗护用品"), QStringLiteral("69_2"), QStringLiteral("护发素%"));
    addGoods(QStringLiteral("染烫产品"), QStringLiteral("7001"), QStringLiteral("染发膏"),
             QStringLiteral("支"), "40", "38");
    addGoods(QStringLiteral("服务类"), QStringLiteral("无"), QStringLiteral("洗剪吹"),
             QStringLiteral("次"));
}

}  // namespace

TEST(Pickers, SearchAsYouTypeTakesTheTypedTextLiterally)
{
    // Edit1/Edit2 are typed key by key; the grid's first column must then list exactly these.
    struct Case {
        Kind kind;
        const char16_t *first;
        const char16_t *second;
        QStringList listed;
    };
    // Card "0" is listed with no fillTables row, so it comes with the fresh database. Member,
    // employee and supplier fields match the first column or a name or department; e.g. "A1" and
    // "'" leave only A100 (O'Neil), and "'" for goods matches no row.
    const Case cases[] = {
        {Kind::Member, u"", u"", {"0", "A100", "A101", "A1_2", "B200"}},
        {Kind::Member, u"_", u"", {"A1_2"}},
        {Kind::Member, u"A1", u"'", {"A100"}},
        {Kind::Member, u"", u"%", {"A101"}},
        {Kind::Member, u"", u"李_", {"A1_2"}},
        {Kind::Member, u"a1", u"", {"A100", "A101", "A1_2"}},  // ASCII case is ignored
        {Kind::Employee, u"张", u"", {"张三", "张四"}},
        {Kind::Employee, u"", u"%", {"王五"}},
        {Kind::Employee, u"", u"美发", {"张三"}},
        {Kind::Supplier, u"'", u"", {"丽人'日化"}},
        {Kind::Supplier, u"丽人", u"_", {"丽人日化"}},
        {Kind::Gift, u"_", u"", {"Z_2"}},
        {Kind::Gift, u"Z", u"伞", {"Z1"}},
        {Kind::Goods, u"%", u"", {"69_2"}},
        {Kind::Goods, u"", u"_", {"69_2"}},
        {Kind::Goods, u"发", u"69", {"6901", "69_2"}},
        {Kind::Goods, u"'", u"", {}},
    };
    TestDb t;
    fillTables();
    // No message may be raised by any search; the check after the loop prints every recorded text
    // if one was.
    Messages::Recorder rec;
    for (const Case &c : cases) {
        Opener opener;
        // Every search uses the mark tjxs; the mark is not expected to change what is listed.
        auto picker = makePicker(c.kind, &opener, QStringLiteral("tjxs"));
        picker->show();
        typeText(picker->panel()->Edit1, QString::fromUtf16(c.first));
        typeText(picker->panel()->Edit2, QString::fromUtf16(c.second));
        const QString trace = picker->objectName() + QLatin1Char(' ') + QString::fromUtf16(c.first)
                              + QLatin1Char('|') + QString::fromUtf16(c.second);
        EXPECT_EQ(pickerColumn(*picker, 0), c.listed) << trace.toStdString();
        // The shared dataset holds the search, as an open list of the same table would show.
        EXPECT_EQ(picker->panel()->dataset().recordCount(), c.listed.size());
    }
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.texts().join(u'\n').toStdString();
}

// Each keystroke re-queries at once: "a" matches nobody, Backspace and 王 leave 王五, and clearing
// the field lists all three workers again.
TEST(Pickers, EachKeystrokeNarrowsAndClearingListsEveryoneAgain)
{
    TestDb t;
    fillTables();
    Fyg2 picker(nullptr, QStringLiteral("tjcz"));
    picker.show();
    QLineEdit *name = picker.panel()->Edit1;
    QTest::keyClick(name, Qt::Key_A);  // nothing yet matches "a"
    EXPECT_EQ(pickerColumn(picker, 0), QStringList());
    QTest::keyClick(name, Qt::Key_Backspace);
    typeText(name, QStringLiteral("王"));
    EXPECT_EQ(pickerColumn(picker, 0), QStringList({"王五"}));
    name->clear();
    EXPECT_EQ(pickerColumn(picker, 0), QStringList({"张三", "张四", "王五"}));
}

TEST(Pickers, BlankSearchFieldsAddTheirConditionOnlyWhereAlways)
{
    // An empty field adds no condition (it would match every row). Member, gift and goods
    // pickers search for whatever is typed into either field, blanks too; the employee and
    // supplier pickers leave a blank second field out.
    TestDb t;
    // With Edit1 empty and Edit2 two spaces, member, gift and goods add one condition for the
    // blank field, on mc, ppgg or txm respectively; employee and supplier add none.
    const std::pair<Kind, QStringList> cases[] = {
        {Kind::Member, {"where mc like ? escape '\\'"}},
        {Kind::Employee, {}},
        {Kind::Supplier, {}},
        {Kind::Gift, {"where ppgg like ? escape '\\'"}},
        {Kind::Goods, {"where txm like ? escape '\\'"}},
    };
    for (const auto &[kind, conditions] : cases) {
        auto picker = makePicker(kind, nullptr, {});
        picker->panel()->Edit2->setText(QStringLiteral("  "));
        // searchSql is checked line by line: the first line selects the table, the last orders by
        // id, and each line between is one condition.
        QStringList lines = picker->panel()->searchSql().lines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_TRUE(lines.first().startsWith(QLatin1String("SELECT * FROM ")));
        EXPECT_EQ(lines.last(), QStringLiteral("order by id"));
        // Keeps only the condition lines, dropping the first and the last.
        lines = lines.mid(1, lines.size() - 2);
        EXPECT_EQ(lines, conditions) << picker->objectName().toStdString();
    }
}

TEST(Pickers, ShowingListsTheWholeTableWithEmptyFields)
{
    TestDb t;
    fillTables();
    // AQkh1 is narrowed to B200 and Edit1 holds "B2" before showing, to prove that showing clears
    // both and lists all five members.
    DM1().AQkh1.rebuild(Sql(QStringLiteral("select * from kh where bm=?"), {u"B200"}));
    Fkh2 picker(nullptr, QStringLiteral("tjxs"));
    picker.panel()->Edit1->setText(QStringLiteral("B2"));
    picker.show();
    EXPECT_TRUE(picker.panel()->Edit1->text().isEmpty());
    EXPECT_EQ(pickerColumn(picker, 0).size(), 5);
    EXPECT_EQ(picker.focusWidget(), picker.panel()->Edit1);
    // Unusable cards are red, under the legend "不可用会员".
    EXPECT_EQ(picker.panel()->legendCaption()->text(), QStringLiteral("不可用会员"));
    // Only the unusable card B200 gets a red foreground; row 0, the usable card "0", has no
    // foreground data at all.
    const int b200 = int(pickerColumn(picker, 0).indexOf(QStringLiteral("B200")));
    const auto colour = [&](int row) {
        return picker.panel()->model()->index(row, 0).data(Qt::ForegroundRole);
    };
    EXPECT_EQ(colour(b200).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(colour(0).isValid());
}

TEST(Pickers, ChoosingWritesTheFieldsTheMarkNames)
{
    struct Case {
        Kind kind;
        const char *mark;
        const char16_t *search;  // typed into the first field to leave one row
        QStringList written;     // field=value, in order
        const char *saoAfter;
    };
    // Each mark names the opener's fields. Gift tjdui and goods tjcg and xgkc2 hand back "sao";
    // goods tjrk writes kcjg 22.5 where tjcg writes jj 25. Unknown marks, including an empty one
    // and TJCG in capitals, write nothing.
    const Case cases[] = {
        {Kind::Member, "tjxs", u"A100", {"hybm=A100"}, "xuan"},
        {Kind::Member, "tjcz", u"A100", {"hybm=A100"}, "xuan"},
        {Kind::Member, "tjdui", u"A1_", {"Edit1=A1_2"}, "xuan"},
        {Kind::Member, "tjysfx", u"A100", {"Edit1=A100"}, "xuan"},
        {Kind::Employee, "tjxs", u"王", {"jsr=王五"}, "xuan"},
        {Kind::Employee, "tjcz", u"王", {"jsr=王五"}, "xuan"},
        {Kind::Employee, "tjdui", u"王", {"Edit3=王五"}, "xuan"},
        {Kind::Employee, "tjcg", u"王", {"Edit2=王五"}, "xuan"},
        {Kind::Employee, "tjrk", u"王", {"Edit2=王五"}, "xuan"},
        {Kind::Employee, "tjyffx", u"王", {"Edit3=王五"}, "xuan"},
        {Kind::Employee, "tjysfx", u"王", {"Edit3=王五"}, "xuan"},
        {Kind::Employee, "tjfkfx", u"王", {"Edit5=王五"}, "xuan"},
        {Kind::Employee, "tjskfx", u"王", {"Edit5=王五"}, "xuan"},
        {Kind::Employee, "tjszfx", u"王", {"Edit1=王五"}, "xuan"},
        {Kind::Supplier, "tjcg", u"'", {"Edit1=丽人'日化"}, "xuan"},
        {Kind::Supplier, "tjyffx", u"'", {"Edit1=丽人'日化"}, "xuan"},
        {Kind::Supplier, "xgkc3", u"'", {"ghs=丽人'日化"}, "xuan"},
        {Kind::Gift, "tjdui", u"Z1", {"Edit4=Z1", "Edit5=雨伞", "Edit6=把", "Edit7=300"}, "sao"},
        {Kind::Goods, "tjcg", u"500ml",
         {"lb=洗护用品", "Edit4=6901", "Edit5=洗发水 500ml", "Edit6=瓶", "Edit7=25"}, "sao"},
        {Kind::Goods, "tjrk", u"500ml",
         {"lb=洗护用品", "Edit4=6901", "Edit5=洗发水 500ml", "Edit6=瓶", "Edit7=22.5"}, "xuan"},
        {Kind::Goods, "xgkc2", u"500ml", {"Edit5=6901", "Edit6=洗发水 500ml", "Edit7=瓶"}, "sao"},
        // A mark the picker does not know writes nothing and just closes.
        {Kind::Member, "tjcg", u"A100", {}, "xuan"},
        {Kind::Employee, "", u"王", {}, "xuan"},
        {Kind::Gift, "tjcg", u"Z1", {}, "xuan"},
        {Kind::Goods, "tjdui", u"500ml", {}, "xuan"},
        {Kind::Goods, "TJCG", u"500ml", {}, "xuan"},
    };
    TestDb t;
    fillTables();
    Messages::Recorder rec;
    for (const Case &c : cases) {
        Opener opener;
        auto picker = makePicker(c.kind, &opener, QString::fromLatin1(c.mark));
        // The mark is kept as text in the hidden xzbj control.
        EXPECT_EQ(picker->xzbj->text(), QString::fromLatin1(c.mark));
        EXPECT_TRUE(picker->xzbj->isHidden());
        picker->show();
        picker->panel()->Edit1->setText(QString::fromUtf16(c.search));
        // The search must leave exactly one row so choose has a single candidate.
        ASSERT_EQ(picker->panel()->model()->rowCount(), 1) << c.mark;
        picker->choose();
        const std::string trace = picker->objectName().toStdString() + " " + c.mark;
        EXPECT_EQ(opener.written, c.written) << trace;
        // Written as typing would: each field reported its change.
        for (const QString &w : c.written) {
            if (!w.startsWith(QLatin1String("lb="))) {
                EXPECT_TRUE(opener.changes.contains(w)) << trace << " " << w.toStdString();
            }
        }
        EXPECT_EQ(opener.sao, QString::fromLatin1(c.saoAfter)) << trace;
        EXPECT_FALSE(picker->isVisible()) << trace;
        // Even an unknown mark closes the picker as accepted.
        EXPECT_EQ(picker->result(), QDialog::Accepted) << trace;
    }
    EXPECT_TRUE(rec.texts().isEmpty());
}

TEST(Pickers, TheScanningMarkComesBackAlsoWhenClosedWithoutChoosing)
{
    TestDb t;
    fillTables();
    // Esc in Edit1 closes the picker as rejected with nothing written, yet the scanning mark is
    // still handed back for the marks that use it.
    const std::tuple<Kind, const char *, const char *> cases[] = {
        {Kind::Goods, "tjcg", "sao"},  {Kind::Goods, "xgkc2", "sao"},
        {Kind::Goods, "tjrk", "xuan"}, {Kind::Gift, "tjdui", "sao"},
        {Kind::Member, "tjdui", "xuan"},
    };
    for (const auto &[kind, mark, after] : cases) {
        Opener opener;
        auto picker = makePicker(kind, &opener, QString::fromLatin1(mark));
        picker->show();
        QTest::keyClick(picker->panel()->Edit1, Qt::Key_Escape);
        EXPECT_FALSE(picker->isVisible()) << mark;
        EXPECT_EQ(picker->result(), QDialog::Rejected) << mark;
        EXPECT_TRUE(opener.written.isEmpty()) << mark;
        EXPECT_EQ(opener.sao, QString::fromLatin1(after)) << mark;
    }
}

TEST(Pickers, AnOpenerThatRequeriesWhileBeingFilledStillGetsTheChosenRow)
{
    // The redemption looks its code up when the code field changes (unless its mark says
    // "xuan"); a lookup that re-queries the gifts must not make the later fields come from
    // another gift.
    TestDb t;
    fillTables();
    Opener opener;
    // After Edit4 is written, AQzp1 is re-queried to hold only Z_2; the later fields must still
    // come from Z1, the row chosen.
    opener.onWrite = [](const QString &field) {
        if (field == QLatin1String("Edit4"))
            DM1().AQzp1.rebuild(Sql(QStringLiteral("select * from zp where txm=?"), {u"Z_2"}));
    };
    Fzp2 picker(&opener, QStringLiteral("tjdui"));
    picker.show();
    // "雨伞" in the second field leaves Z1 as the only gift.
    picker.panel()->Edit2->setText(QStringLiteral("雨伞"));
    picker.choose();
    EXPECT_EQ(opener.written, QStringList({"Edit4=Z1", "Edit5=雨伞", "Edit6=把", "Edit7=300"}));
}

TEST(Pickers, EnterDoubleClickAndTheButtonChooseEnterInTheFirstFieldMovesOn)
{
    TestDb t;
    fillTables();
    enum How { Button, EnterInSecond, EnterInGrid, DoubleClick };
    // Each way of choosing gets a fresh opener and picker, so the written fields of one way cannot
    // leak into the next.
    for (How how : {Button, EnterInSecond, EnterInGrid, DoubleClick}) {
        Opener opener;
        Fkh2 picker(&opener, QStringLiteral("tjxs"));
        picker.show();
        QApplication::setActiveWindow(&picker);
        typeText(picker.panel()->Edit1, QStringLiteral("A10"));
        // "A10" leaves A100 and A101, and row 1 (A101) is what each way must choose.
        ASSERT_EQ(pickerColumn(picker, 0), QStringList({"A100", "A101"}));
        // The second row is the one chosen.
        QTableView *grid = picker.panel()->DBGrid1;
        switch (how) {
        case Button:
            grid->selectRow(1);
            QTest::mouseClick(picker.panel()->BitBtn1, Qt::LeftButton);
            break;
        case EnterInSecond:
            picker.panel()->Edit1->setFocus();
            // Enter in the first field only moves focus to the second field; nothing is chosen and
            // the picker stays open.
            QTest::keyClick(picker.panel()->Edit1, Qt::Key_Return);
            EXPECT_TRUE(picker.panel()->Edit2->hasFocus());
            EXPECT_TRUE(picker.isVisible());
            EXPECT_TRUE(opener.written.isEmpty());
            grid->selectRow(1);
            QTest::keyClick(picker.panel()->Edit2, Qt::Key_Return);
            break;
        case EnterInGrid:
            grid->selectRow(1);
            // The keypad Enter key, sent with the keypad modifier, chooses from the grid as Return
            // does.
            QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
            break;
        case DoubleClick: {
            // The click and the double-click land on the centre of row 1, column 2.
            const QRect cell = grid->visualRect(picker.panel()->model()->index(1, 2));
            // A double-click is the second press of two on the same row.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            break;
        }
        }
        EXPECT_EQ(opener.written, QStringList({"hybm=A101"})) << how;
        EXPECT_EQ(opener.text("hybm"), QStringLiteral("A101")) << how;
        EXPECT_EQ(picker.result(), QDialog::Accepted) << how;
    }
}

TEST(Pickers, ChoosingFromAnEmptyListWarnsAndStaysOpen)
{
    // Each kind has its own warning text, which must be shown once for Enter in the second field
    // and once for Enter in the grid.
    const std::pair<Kind, const char *> cases[] = {
        {Kind::Member, "没有会员可选择！"}, {Kind::Employee, "没有员工可选择！"},
        {Kind::Supplier, "没有厂商可选择！"}, {Kind::Gift, "没有增品可选择！"},
        {Kind::Goods, "没有项目可选择！"},
    };
    TestDb t;
    fillTables();
    for (const auto &[kind, message] : cases) {
        Messages::Recorder rec;
        Opener opener;
        auto picker = makePicker(kind, &opener, QStringLiteral("tjcg"));
        picker->show();
        // A search text that matches no row leaves the grid empty.
        picker->panel()->Edit1->setText(QStringLiteral("没有这样的"));
        QTest::keyClick(picker->panel()->Edit2, Qt::Key_Return);
        QTest::keyClick(picker->panel()->DBGrid1, Qt::Key_Return);
        // Two warnings, both captioned 警告; the picker stays open, nothing is written and sao keeps
        // its starting "xuan".
        ASSERT_EQ(rec.entries().size(), 2u);
        EXPECT_EQ(rec.entries()[0].kind, Messages::Kind::Warning);
        EXPECT_EQ(rec.entries()[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(rec.texts(), QStringList({message, message}));
        EXPECT_TRUE(picker->isVisible());
        EXPECT_TRUE(opener.written.isEmpty());
        EXPECT_EQ(opener.sao, QStringLiteral("xuan"));
    }
}

TEST(Pickers, AddOpensTheTablesOwnDialogInAddMode)
{
    struct Case {
        Kind kind;
        const char *dialogClass;
        const char *caption;
    };
    const Case cases[] = {
        {Kind::Member, "Ftjkh1", "新增会员资料"},  {Kind::Employee, "Ftjyg1", "新增员工资料"},
        {Kind::Supplier, "Ftjghs1", "新增厂商资料"}, {Kind::Gift, "Ftjzp1", "新增赠品资料"},
        {Kind::Goods, "Ftjsp1", "新增商品资料"},
    };
    TestDb t;
    for (const Case &c : cases) {
        auto picker = makePicker(c.kind, nullptr, QStringLiteral("tjcg"));
        picker->show();
        // withModal runs the checks while the dialog opened by BitBtn2 is modal; each kind opens
        // its table's own dialog in add mode.
        withModal<EditDialog>(
            [&](EditDialog &d) {
                EXPECT_STREQ(d.metaObject()->className(), c.dialogClass);
                EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.caption));
                EXPECT_EQ(d.ST1->text(), QStringLiteral("新增"));
                EXPECT_TRUE(d.adding());
                // The gift and goods dialogs start with 无 in one field and 0 in another.
                if (auto *gift = qobject_cast<Ftjzp1 *>(&d)) {
                    EXPECT_EQ(gift->Edit2->text(), QStringLiteral("无"));
                    EXPECT_EQ(gift->Edit4->text(), QStringLiteral("0"));
                }
                if (auto *goods = qobject_cast<Ftjsp1 *>(&d)) {
                    EXPECT_EQ(goods->Edit3->text(), QStringLiteral("无"));
                    EXPECT_EQ(goods->Edit6->text(), QStringLiteral("0"));
                }
            },
            [&] { QTest::mouseClick(picker->panel()->BitBtn2, Qt::LeftButton); });
        // The picker stays open after its add dialog closes.
        EXPECT_TRUE(picker->isVisible());
    }
}

TEST(Pickers, AMemberAddedWhilePickingNeedsALevel)
{
    TestDb t;
    Messages::Recorder rec;
    Fkh2 picker(nullptr, QStringLiteral("tjxs"));
    picker.show();
    // Saving with an empty level warns and puts focus on the level field; after setLevel the
    // second save writes the row.
    withModal<Ftjkh1>(
        [&](Ftjkh1 &d) {
            EXPECT_TRUE(d.dj->text().isEmpty());
            EXPECT_EQ(d.zk->text(), QStringLiteral("1"));
            d.bm->setText(QStringLiteral("N001"));
            d.save();
            EXPECT_EQ(rec.last(), QStringLiteral("会员等级不可为空！"));
            EXPECT_EQ(d.focusWidget(), d.dj);
            d.setLevel(QStringLiteral("无卡顾客"), QStringLiteral("1"));
            d.save();
        },
        [&] { picker.addRecord(); });
    // Exactly one kh row with code N001 exists after the second save.
    EXPECT_EQ(DM1().ADOC1.scalar(Sql(QStringLiteral("select count(*) from kh where bm=?"),
                                     {u"N001"})).toLongLong(),
              1);
    // The new member is in the picker's grid at once: both work on AQkh1.
    EXPECT_TRUE(pickerColumn(picker, 0).contains(QStringLiteral("N001")));
}

TEST(Pickers, TitleClicksSortAscendingDescendingAscendingWithABoldTitle)
{
    TestDb t;
    fillTables();
    Fyg2 picker(nullptr, {});
    picker.show();
    QHeaderView *header = picker.panel()->DBGrid1->horizontalHeader();
    GridModel *model = picker.panel()->model();
    // Clicks the centre of a header section, the place a user would click.
    const auto click = [&](int section) {
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    };
    // A title is bold when the model's font for that section is bold.
    const auto bold = [&](int section) {
        return model->headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>().bold();
    };
    // Department (column 3): "" < 美发部 < 美容%部.
    click(3);
    EXPECT_EQ(DM1().AQyg1.sort(), QStringLiteral("bm ASC"));
    EXPECT_EQ(pickerColumn(picker, 0), QStringList({"张四", "张三", "王五"}));
    EXPECT_TRUE(bold(3));
    // A click on another column sorts it ascending and moves the bold title there.
    click(0);
    EXPECT_EQ(DM1().AQyg1.sort(), QStringLiteral("xm ASC"));
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(3));
    const QStringList ascending = pickerColumn(picker, 0);
    // A second click on the same column sorts descending, which must be the ascending list
    // reversed; a third goes back to ascending.
    click(0);
    EXPECT_EQ(DM1().AQyg1.sort(), QStringLiteral("xm DESC"));
    QStringList descending = pickerColumn(picker, 0);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, ascending);
    EXPECT_TRUE(bold(0));
    click(0);
    EXPECT_EQ(DM1().AQyg1.sort(), QStringLiteral("xm ASC"));
    EXPECT_EQ(pickerColumn(picker, 0), ascending);
    EXPECT_TRUE(bold(0));
    // The next keystroke re-queries: the list is in entry order again, no title bold.
    typeText(picker.panel()->Edit1, QStringLiteral("张"));
    EXPECT_TRUE(DM1().AQyg1.sort().isEmpty());
    EXPECT_FALSE(bold(0));
}

TEST(Pickers, GoodsTreeListsACategoryAndEmptiesTheSearch)
{
    TestDb t;
    fillTables();
    Opener opener;
    Fsp2 picker(&opener, QStringLiteral("tjrk"));
    // jj is hidden before showing, while kcjg stays shown.
    picker.setColumnShown(QStringLiteral("jj"), false);
    picker.show();
    GoodsSearchPanel *goods = picker.goods();
    ASSERT_TRUE(goods->TreeView1);
    EXPECT_EQ(goods->TreeView1->rootItem()->text(0), QStringLiteral("全部类别"));
    // The root 全部类别 holds three categories, though fillTables puts only two into lb; all four
    // goods are listed at first.
    EXPECT_EQ(goods->TreeView1->rootItem()->childCount(), 3);
    EXPECT_FALSE(goods->isColumnShown(QStringLiteral("jj")));
    EXPECT_TRUE(goods->isColumnShown(QStringLiteral("kcjg")));
    EXPECT_EQ(pickerColumn(picker, 0).size(), 4);

    // "69" in the second field leaves 6901 and 69_2.
    typeText(goods->Edit2, QStringLiteral("69"));
    ASSERT_EQ(pickerColumn(picker, 0).size(), 2);
    QTreeWidgetItem *dyes = goods->TreeView1->categoryItem(QStringLiteral("染烫产品"));
    ASSERT_TRUE(dyes);
    // Clicking 染烫产品 empties both search fields, lists only 7001 and moves focus to the grid.
    const QRect at = goods->TreeView1->visualItemRect(dyes);
    QTest::mouseClick(goods->TreeView1->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_TRUE(goods->Edit1->text().isEmpty());
    EXPECT_TRUE(goods->Edit2->text().isEmpty());
    EXPECT_EQ(pickerColumn(picker, 0), QStringList({"7001"}));
    EXPECT_EQ(picker.focusWidget(), goods->DBGrid1);
    // Enter in the grid chooses the category's item.
    QTest::keyClick(goods->DBGrid1, Qt::Key_Return);
    // Return in the grid chooses 7001; with mark tjrk, Edit7 gets kcjg 38 rather than jj 40.
    EXPECT_EQ(opener.written,
              QStringList({"lb=染烫产品", "Edit4=7001", "Edit5=染发膏", "Edit6=支", "Edit7=38"}));

    // The root lists everything again.
    Fsp2 again(nullptr, {});
    again.show();
    again.goods()->TreeView1->choose(again.goods()->TreeView1->categoryItem(QStringLiteral("服务类")));
    EXPECT_EQ(pickerColumn(again, 0), QStringList({"无"}));
    again.goods()->TreeView1->choose(again.goods()->TreeView1->rootItem());
    EXPECT_EQ(pickerColumn(again, 0).size(), 4);
}

TEST(Pickers, ExecFromAnOpenerWithItsMark)
{
    // As a document uses it: created for one use, the mark set, shown modally.
    TestDb t;
    fillTables();
    Opener opener;
    opener.show();
    // Built with the opener as both target and parent and the mark xgkc3, then run modally through
    // exec.
    Fghs2 picker(&opener, QStringLiteral("xgkc3"), &opener);
    // onNextModal runs once the picker is shown modally: "上海" matches 丽人日化 by its address, and
    // Return chooses it.
    onNextModal([](QWidget *w) {
        auto *p = qobject_cast<Fghs2 *>(w);
        ASSERT_TRUE(p);
        typeText(p->panel()->Edit2, QStringLiteral("上海"));
        QTest::keyClick(p->panel()->Edit2, Qt::Key_Return);
        // reject only runs if Return left the picker open, so exec returns even when choosing
        // fails.
        if (p->isVisible())
            p->reject();
    });
    EXPECT_EQ(picker.exec(), QDialog::Accepted);
    EXPECT_EQ(opener.text("ghs"), QStringLiteral("丽人日化"));
}

TEST(Pickers, EveryControlHasAnAccessibleName)
{
    TestDb t;
    for (Kind kind : {Kind::Member, Kind::Employee, Kind::Supplier, Kind::Gift, Kind::Goods}) {
        auto picker = makePicker(kind, nullptr, {});
        for (QWidget *w : picker->findChildren<QWidget *>()) {
            // Children of item views, the scroll bar buttons among them, are skipped.
            if (qobject_cast<QAbstractItemView *>(w->parentWidget()))
                continue;  // the view's own scroll bar buttons
            // Buttons, line edits and item views must each carry an accessible name.
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
                || qobject_cast<QAbstractItemView *>(w)) {
                EXPECT_FALSE(w->accessibleName().isEmpty())
                    << picker->objectName().toStdString() << " " << w->objectName().toStdString();
            }
        }
        // Edit1's accessible name is the text of its Label1 caption.
        EXPECT_EQ(picker->panel()->Edit1->accessibleName(), picker->panel()->Label1->text());
    }
}
