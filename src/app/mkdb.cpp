// Build step: creates the delivered database from db/ when the program folder has none.
// A database that already exists is left exactly as it is.
//
// Given a server address (postgresql://user:password@/database?host=...&port=...) it makes the
// shop's tables and built-in rows in that server database, which the server's administrator has
// created empty; one that holds them already is left as it is too.
//
// ykt_mkdb --move <YKTData1.mdb> postgresql://... moves a shop's file into such an empty server
// database instead (ShopMove: one transaction, counts and money sums checked).
#include "data/Db.h"
#include "data/DbBuilder.h"
#include "logic/admin/shop_move.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--move") == 0) {
        const ShopMove::Outcome out = ShopMove::move(QString::fromLocal8Bit(argv[2]),
                                                     QString::fromLocal8Bit(argv[3]));
        std::fprintf(out.ok ? stdout : stderr, "%s\n", out.message.toUtf8().constData());
        return out.ok ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: ykt_mkdb <path of YKTData1.mdb | postgresql://...>\n"
                             "       ykt_mkdb --move <path of YKTData1.mdb> postgresql://...\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    QString error;
    if (path.startsWith(QLatin1String("postgresql://"))) {
        Db existing(path);
        if (existing.open() == Db::OpenStatus::Ok)
            return 0;
    }
    if (!DbBuilder::createDatabase(path, &error)) {
        std::fprintf(stderr, "ykt_mkdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
