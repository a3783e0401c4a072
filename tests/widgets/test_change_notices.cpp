// Notices of written tables, and the open list that reads itself again when another screen has
// written its table: with its own conditions, its current record kept, once per turn of the event
// loop however many rows were written, and never because of its own writes.
#include "widgets/ListScreen.h"
#include "data/ChangeNotices.h"
#include "data/Messages.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTableView>

namespace {

void addSupplier(Db &db, const QString &name)
{
    db.exec(Sql("insert into ghs (mc) values (?)", {name}));
}

QStringList names(const ListScreen &list)
{
    QStringList out;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        out << list.model()->index(r, 0).data().toString();
    return out;
}

class Suppliers : public ListScreen {
public:
    explicit Suppliers(Dataset &ds) : ListScreen(ds, QStringLiteral("厂商资料"))
    {
        setColumns({{QStringLiteral("厂商名称"), QStringLiteral("mc")}});
        setCountCaption(QStringLiteral("厂商数："));
        addCommand(Command::Delete);
    }
};

// Notices gathered over one turn of the event loop.
struct Heard {
    Heard()
    {
        QObject::connect(&ChangeNotices::instance(), &ChangeNotices::changed, &guard,
                         [this](const TableChange &change) {
                             tables << change.table;
                             byTable[change.table] = change.writers;
                         });
    }
    QObject guard;
    QStringList tables;
    QHash<QString, QList<const QObject *>> byTable;
};

}  // namespace

TEST(ChangeNotices, EachWrittenTableIsAnnouncedOnceATurnWithItsWriters)
{
    TestDb t;
    QCoreApplication::processEvents();  // whatever the new database wrote
    Heard heard;
    for (int i = 0; i < 50; ++i)
        addSupplier(t.db(), QStringLiteral("厂商%1").arg(i));
    t.db().exec(Sql("update ghs set lxr = 'x'"));
    t.db().exec(Sql("insert into yg (xm) values ('张')"));
    EXPECT_TRUE(heard.tables.isEmpty());  // not before the turn ends
    QCoreApplication::processEvents();
    heard.tables.sort();
    EXPECT_EQ(heard.tables, QStringList({"ghs", "yg"}));
    EXPECT_EQ(heard.byTable["ghs"], QList<const QObject *>({nullptr}));

    // Rows written through a dataset are its own; reading writes nothing.
    heard.tables.clear();
    Dataset &ds = t.dm->AQghs1;
    ds.rebuild(Sql("select * from ghs order by id"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.tables.isEmpty());
    ds.append();
    ds.setValue("mc", u"新厂商");
    ds.post();
    ds.remove();
    QCoreApplication::processEvents();
    EXPECT_EQ(heard.tables, QStringList({"ghs"}));
    EXPECT_EQ(heard.byTable["ghs"], QList<const QObject *>({&ds}));
}

TEST(ChangeNotices, AnOpenListFollowsWritesOfOtherScreensAndKeepsItsRecord)
{
    TestDb t;
    for (const char16_t *n : {u"甲厂", u"乙厂", u"丙厂", u"乙二厂"})
        addSupplier(t.db(), QString::fromUtf16(n));
    Suppliers list(t.dm->AQghs1);
    list.show();
    list.requery(Where().like("mc", QStringLiteral("乙")));
    ASSERT_EQ(names(list), QStringList({"乙厂", "乙二厂"}));
    list.grid()->selectRow(1);
    ASSERT_EQ(t.dm->AQghs1.text("mc"), QStringLiteral("乙二厂"));
    QCoreApplication::processEvents();

    // Another screen adds two rows and removes one before the list: one reading, with the
    // list's own conditions, and the current record still current at its new place.
    QSignalSpy reads(&t.dm->AQghs1, &Dataset::activeChanged);  // a close and an open a reading
    addSupplier(t.db(), QStringLiteral("乙三厂"));
    addSupplier(t.db(), QStringLiteral("丁厂"));
    t.db().exec(Sql("delete from ghs where mc = ?", {u"乙厂"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(reads.count(), 2);
    EXPECT_EQ(names(list), QStringList({"乙二厂", "乙三厂"}));
    EXPECT_EQ(list.countText(), QStringLiteral("2"));
    EXPECT_EQ(t.dm->AQghs1.text("mc"), QStringLiteral("乙二厂"));
    EXPECT_EQ(list.grid()->currentIndex().row(), 0);

    // The list's own deletion is taken in where it happens: no second reading.
    reads.clear();
    Messages::Recorder answers;  // OK to the question
    list.run(ListScreen::Command::Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(reads.count(), 0);
    EXPECT_EQ(names(list), QStringList({"乙三厂"}));
    EXPECT_EQ(list.countText(), QStringLiteral("1"));

    // Writes to other tables leave it alone; a closed list does not read.
    reads.clear();
    t.db().exec(Sql("insert into yg (xm) values ('张')"));
    QCoreApplication::processEvents();
    EXPECT_EQ(reads.count(), 0);
    t.dm->AQghs1.close();
    addSupplier(t.db(), QStringLiteral("乙四厂"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.dm->AQghs1.isActive());
}
