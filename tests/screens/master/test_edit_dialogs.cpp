// What every add/modify dialog shares: money typed in any form is read as shown or refused,
// modifying writes back only what the user changed, and a dialog that posts saves its row and
// its posting together or not at all.
#include "support/MasterTestSupport.h"
#include "support/MoneyEntry.h"
#include "support/TestDb.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "screens/master/Utjkh1.h"
#include "screens/master/Utjsp1.h"

#include <QLineEdit>

namespace {

// Reads one value through the shared connection and wraps its integer form with Decimal::fromRaw,
// so money columns are compared as Decimal values rather than as text or floating point.
Decimal scalarDec(const QString &sql, std::initializer_list<Bind> values = {})
{
    return Decimal::fromRaw(DM1().ADOC1.scalar(Sql(sql, values)).toLongLong());
}

// Every amount from amountsToTry goes into the sale-price field of a fresh add dialog in each of
// three ways. The counter n runs across both loops, so each attempt gets its own product name and
// a later save is never refused as a duplicate.
TEST(EditDialogMoney, APriceTypedPastedOrComposedIsStoredAsShownOrRefused)
{
    TestDb t;
    Messages::Recorder rec;
    int n = 0;
    for (const QString &amount : amountsToTry()) {
        for (Entry way : {Entry::Typed, Entry::Pasted, Entry::InputMethod}) {
            const std::string what = amount.toStdString() + " " + entryName(way);
            const QString name = QStringLiteral("品%1").arg(++n);
            Ftjsp1 d(EditDialog::Mode::Add, QStringLiteral("新增商品资料"));
            d.show();
            d.Edit1->setText(QStringLiteral("洗护"));
            d.Edit2->setText(name);
            d.Edit4->setText(QStringLiteral("瓶"));
            // Messages are cleared just before entry, so any message recorded next can only come
            // from the entry itself.
            rec.clear();
            enterAmount(d.Edit6, amount, way);
            const QString shown = d.Edit6->text();
            // Full-width digits and the full-width point must show as their ASCII forms, however
            // they arrived.
            if (amount == u"９９") {
                EXPECT_EQ(shown, "99") << what;
            }
            if (amount == u"１２．５") {
                EXPECT_EQ(shown, "12.5") << what;
            }
            if (!rec.entries().isEmpty()) {
                // Refused as it came in: the field keeps what it had and says why.
                EXPECT_EQ(rec.last(), u"销售单价必须是有效的数字！") << what;
                EXPECT_EQ(shown, "0") << what;
                continue;
            }
            // The row count is taken before saving so that a refused save can be shown to add no
            // row.
            const int before = rowsIn("sp");
            d.save();
            // Whether the save should succeed is judged from the text the field finally shows, not
            // from what was entered.
            const auto value = NumberText::read(shown);
            if (!value) {
                EXPECT_EQ(rec.last(), u"销售单价必须是有效的数字！") << what;
                EXPECT_EQ(rowsIn("sp"), before) << what;
                continue;
            }
            EXPECT_TRUE(rec.entries().isEmpty()) << what << rec.last().toStdString();
            EXPECT_FALSE(value->isNegative()) << what;  // the field takes no sign
            // The stored price must equal the shown text rounded to two decimals: a field showing
            // 12.5 stores 12.5, and one showing 3.456 would store 3.46.
            EXPECT_EQ(scalarDec("select xj from sp where ppgg=?", {name}),
                      *NumberText::read(NumberText::rounded(shown, 2)))
                << what;
        }
    }
}

// The dialog loads the member with balance 100, points 10 and spending 500. Another writer then
// moves them to 70, 13 and 530. A save that changes only the phone must leave those three columns
// as the other writer left them and must not put back the values the dialog loaded.
TEST(EditDialogModify, WritesOnlyWhatTheUserChanged)
{
    TestDb t;
    DM1().ADOC1.exec(Sql("insert into kh (bm, mc, xb, dj, zk, ye, zjf, zxf, kkrq) values "
                         "('A1', '李丽', '女', '金卡', ?, ?, ?, ?, '2020-01-01')",
                         {Decimal::parseOrZero("0.8"), Decimal::fromInt(100), Decimal::fromInt(10),
                          Decimal::fromInt(500)}));
    DM1().AQkh1.rebuild(Sql("select * from kh where bm='A1'"));
    Messages::Recorder rec;
    Ftjkh1 d(EditDialog::Mode::Modify, QStringLiteral("修改会员资料"));
    d.show();
    // The dialog holds the old balance 100 before the other writer runs.
    EXPECT_EQ(d.ye->text(), "100");

    // Meanwhile another counter settles a card ticket for this member.
    DM1().ADOC1.exec(Sql("update kh set ye=ye-?, zjf=zjf+?, zxf=zxf+? where bm='A1'",
                         {Decimal::fromInt(30), Decimal::fromInt(3), Decimal::fromInt(30)}));

    d.lxdh->setText(QStringLiteral("13800000000"));
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    // A successful modify closes the dialog.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(scalarDec("select ye from kh where bm='A1'"), Decimal::fromInt(70));
    EXPECT_EQ(scalarDec("select zjf from kh where bm='A1'"), Decimal::fromInt(13));
    EXPECT_EQ(scalarDec("select zxf from kh where bm='A1'"), Decimal::fromInt(530));
    EXPECT_EQ(scalarDec("select zk from kh where bm='A1'"), Decimal::parseOrZero("0.8"));
    EXPECT_EQ(DM1().ADOC1.scalar(Sql("select lxdh from kh where bm='A1'")).toString(),
              "13800000000");

    // A balance the user did change is written as typed.
    DM1().AQkh1.rebuild(Sql("select * from kh where bm='A1'"));
    // This dialog is loaded after the rebuild and sees 70. Typing 88 counts as a change, so 88 is
    // written while the spending the user left alone stays 530.
    Ftjkh1 again(EditDialog::Mode::Modify, QStringLiteral("修改会员资料"));
    again.ye->setText(QStringLiteral("88"));
    again.save();
    EXPECT_EQ(scalarDec("select ye from kh where bm='A1'"), Decimal::fromInt(88));
    EXPECT_EQ(scalarDec("select zxf from kh where bm='A1'"), Decimal::fromInt(530));
}

// The row starts with 10 in stock at 5 each, value 50. Meanwhile stock drops to 6 and the value to
// 30. Changing only the unit price to 6 must keep the stored quantity 6 and recompute the value
// from it, 6 x 6 = 36, not from the 10 the dialog loaded.
TEST(EditDialogModify, StockAmountFollowsTheStoredQuantityWhenOnlyThePriceChanged)
{
    TestDb t;
    DM1().ADOC1.exec(Sql("insert into sp (lb, txm, ppgg, dw, kcsl, kcjg, kcje, ztbj) values "
                         "('洗护', 'A1', '洗发水', '瓶', ?, ?, ?, '打折')",
                         {Decimal::fromInt(10), Decimal::fromInt(5), Decimal::fromInt(50)}));
    DM1().AQsp1.rebuild(Sql("select * from sp order by id"));
    Messages::Recorder rec;
    Ftjsp1 d(EditDialog::Mode::Modify, QStringLiteral("修改商品资料"));
    // A checkout elsewhere takes 4 out of stock meanwhile.
    DM1().ADOC1.exec(Sql("update sp set kcsl=kcsl-?, kcje=?", {Decimal::fromInt(4), Decimal::fromInt(30)}));
    d.Edit10->setText(QStringLiteral("6"));
    d.save();
    EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
    EXPECT_EQ(scalarDec("select kcsl from sp"), Decimal::fromInt(6));
    EXPECT_EQ(scalarDec("select kcjg from sp"), Decimal::fromInt(6));
    EXPECT_EQ(scalarDec("select kcje from sp"), Decimal::fromInt(36));
}

// A dialog that posts: a supplier row plus a change of a member's balance, as a top-up would be.
class PostingDialog : public EditDialog {
public:
    // Done lets the posting succeed, Refused makes it return a message, and Failed makes it run a
    // statement the database rejects.
    enum class Outcome { Done, Refused, Failed };
    // Builds a text field bound to column mc that must not be empty, and a money field with no
    // column given that must not be zero. The unique rule refuses a name already stored.
    explicit PostingDialog(Outcome outcome)
        : EditDialog(DM1().AQghs1, Mode::Add, QStringLiteral("新增")), outcome_(outcome)
    {
        name = field(Kind::Text, QStringLiteral("名称"), QStringLiteral("Edit1"), QStringLiteral("mc"))
                   .required(QStringLiteral("名称不可为空！"))
                   .edit();
        amount = field(Kind::Money, QStringLiteral("金额"), QStringLiteral("Edit2"))
                     .notZero(QStringLiteral("金额不可为0！"))
                     .keep()
                     .edit();
        unique({name}, QStringLiteral("厂商不可重复！"), name);
    }
    QLineEdit *name;
    QLineEdit *amount;

protected:
    // Runs on the same Db as the row's insert and first adds the amount to member 0's balance.
    // Empty text means success, and any other text is a refusal. The test expects the balance
    // unchanged after a refusal or a database error, so this update must be undone together with
    // the row.
    QString postWithRow(Db &db) override
    {
        db.exec(Sql("update kh set ye = ye + ? where bm='0'", {number(amount)}));
        if (outcome_ == Outcome::Refused)
            return QStringLiteral("不可充值！");
        if (outcome_ == Outcome::Failed)
            db.exec(Sql("update no_such_table set x=1"));
        return {};
    }

private:
    Outcome outcome_;
};

// Only the first case saves, so the expected balance grows once, by 12.5, and every later case
// must leave it there.
TEST(EditDialogPosting, RowAndPostingAreSavedTogetherOrNotAtAll)
{
    TestDb t;
    Messages::Recorder rec;
    const auto balance = [] { return scalarDec("select ye from kh where bm='0'"); };
    const Decimal start = balance();
    const struct {
        PostingDialog::Outcome outcome;
        const char *name;
        const char *amount;
        const char16_t *message;  // nullptr: saved
    } cases[] = {
        {PostingDialog::Outcome::Done, "甲", "１２．５", nullptr},
        {PostingDialog::Outcome::Done, "", "5", u"名称不可为空！"},
        {PostingDialog::Outcome::Done, "乙", "0", u"金额不可为0！"},
        {PostingDialog::Outcome::Done, "甲", "5", u"厂商不可重复！"},
        {PostingDialog::Outcome::Refused, "丙", "5", u"不可充值！"},
        {PostingDialog::Outcome::Failed, "丁", "5", nullptr},  // the database's own message
    };
    Decimal expected = start;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rec.clear();
        PostingDialog d(c.outcome);
        d.show();
        d.name->setText(QString::fromUtf8(c.name));
        // Entering through the input method lets the full-width 12.5 of the first case arrive as
        // composed text.
        enterAmount(d.amount, QString::fromUtf8(c.amount), Entry::InputMethod);
        const int rows = rowsIn("ghs");
        d.save();
        // A case saves only when it posts normally and expects no message.
        const bool saved = c.outcome == PostingDialog::Outcome::Done && !c.message;
        if (saved) {
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            expected += Decimal::parseOrZero("12.5");
            EXPECT_EQ(rowsIn("ghs"), rows + 1);
            EXPECT_EQ(d.name->text(), QString());  // ready for the next entry
        } else {
            // A database failure has no fixed text, so only its single message is counted.
            if (c.message) {
                EXPECT_EQ(rec.last(), QString::fromUtf16(c.message));
            } else {
                EXPECT_EQ(rec.entries().size(), 1);
            }
            EXPECT_EQ(rowsIn("ghs"), rows);
            // The list shows no row that the database does not hold.
            EXPECT_EQ(DM1().AQghs1.isActive() ? DM1().AQghs1.recordCount() : rows, rows);
        }
        // The balance is checked after every case, so a refused or failed case that changed it
        // would show up at once.
        EXPECT_EQ(balance(), expected);
    }
}

}  // namespace
