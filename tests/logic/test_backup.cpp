// Backups of a running shop: every settled ticket is in the copy, also one still in the log.
#include "support/ConsumptionFixture.h"

#include "logic/admin/database_backup.h"

#include <QFile>

using namespace TicketPosting;

TEST_F(Shop, ABackupHoldsEverySettledTicketAndReplacesTheSameDaysFile)
{
    const QString target = DatabaseBackup::defaultBackupFile(Clock::today());
    const auto settle = [this](const QString &dh) {
        ring(dh, "8001", {"S01", "G01"});
        ASSERT_TRUE(checkout(db(), ticket(dh), pay("157.3", "100", "57.3")).ok());
    };
    const auto settledIn = [](const QString &file) {
        Db copy(file);
        EXPECT_EQ(copy.open(), Db::OpenStatus::Ok);
        return copy.scalar(Sql("select group_concat(dh) from xsglz where shbj=?", {Settled}))
            .toString();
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
    {
        Transaction busy(db());  // a posting under way: no consistent copy can be taken now
        EXPECT_FALSE(DatabaseBackup::backup(*t.dm, target));
    }
    EXPECT_EQ(settledIn(target), QStringLiteral("XS202403050001,XS202403050002"));
    EXPECT_FALSE(QFile::exists(target + ".part"));
}
