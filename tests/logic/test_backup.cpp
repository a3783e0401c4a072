// Backups of a running shop: every settled ticket is in the copy, also one still in the log.
#include "support/ConsumptionFixture.h"

#include "logic/admin/database_backup.h"
#include "logic/admin/server_maintenance.h"

#include <QDir>
#include <QFile>

using namespace TicketPosting;

TEST_F(Shop, ABackupHoldsEverySettledTicketAndReplacesTheSameDaysFile)
{
    const QString target = DatabaseBackup::defaultBackupFile(Clock::today());
    const auto settle = [this](const QString &dh) {
        ring(dh, "8001", {"S01", "G01"});
        ASSERT_TRUE(checkout(db(), ticket(dh), pay("157.3", "100", "57.3")).ok());
    };
    const auto settledIn = [this](const QString &file) {
        QStringList out;
        if (t.onServer()) {
            // The server's dump, read back by its own restore tool.
            const ServerMaintenance::DumpedTable tickets = ServerMaintenance::dumpedTable(file, "xsglz");
            const QStringList numbers = tickets.column("dh"), states = tickets.column("shbj");
            for (qsizetype i = 0; i < numbers.size(); ++i)
                if (states[i] == Settled)
                    out << numbers[i];
            out.sort();
        } else {
            Db copy(file);
            EXPECT_EQ(copy.open(), Db::OpenStatus::Ok);
            for (Statement st(copy, Sql("select dh from xsglz where shbj=? order by dh", {Settled})); st.next();)
                out << st.text(0);
        }
        return out.join(',');
    };

    settle("XS202403050001");
    ASSERT_TRUE(DatabaseBackup::backup(*t.dm, target));
    EXPECT_EQ(settledIn(target), QStringLiteral("XS202403050001"));

    // The connection stays usable; a later backup of the same day replaces the file whole.
    settle("XS202403050002");
    ASSERT_TRUE(DatabaseBackup::backup(*t.dm, target));
    EXPECT_EQ(settledIn(target), QStringLiteral("XS202403050001,XS202403050002"));
    EXPECT_FALSE(QFile::exists(target + ".part"));

    // A backup that cannot be made leaves the older one as it was.
    if (t.onServer()) {
        // The dump reads its own snapshot, so a posting under way does not stop it; a folder in
        // the way of the new file does.
        ASSERT_TRUE(QDir().mkpath(target + ".part/held"));
        EXPECT_FALSE(DatabaseBackup::backup(*t.dm, target));
        QDir(target + ".part").removeRecursively();
    } else {
        Transaction busy(db());  // a posting under way: no consistent copy can be taken now
        EXPECT_FALSE(DatabaseBackup::backup(*t.dm, target));
    }
    EXPECT_EQ(settledIn(target), QStringLiteral("XS202403050001,XS202403050002"));
    EXPECT_FALSE(QFile::exists(target + ".part"));
}
