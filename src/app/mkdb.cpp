// Build step: creates the delivered database from db/ when the program folder has none.
// A database that already exists is left exactly as it is.
#include "data/DbBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ykt_mkdb <path of YKTData1.mdb>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path))
        return 0;
    QString error;
    if (!DbBuilder::createDatabase(path, &error)) {
        std::fprintf(stderr, "ykt_mkdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
