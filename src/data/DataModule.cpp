/*
 * Holds the one DataModule behind DM1(). The constructor only sets ATdanwei1's statement; open()
 * opens the connection and then that dataset, closing the connection again when the dataset fails,
 * so a failed open leaves neither open.
 */
#include "data/DataModule.h"

namespace {
DataModule *instance = nullptr;
}

DataModule &DM1()
{
    Q_ASSERT(instance);
    return *instance;
}

void setDM1(DataModule *dm) { instance = dm; }
bool hasDM1() { return instance != nullptr; }

DataModule::DataModule(const QString &databasePath, QObject *parent)
    : QObject(parent), ADOC1(databasePath)
{
    ATdanwei1.setSql(Sql(QStringLiteral("select * from danwei order by id")));
}

DataModule::~DataModule()
{
    // Only clears the instance when it is this one, so destroying a replaced module does not unset
    // its successor.
    if (instance == this)
        instance = nullptr;
}

bool DataModule::open(QString *why)
{
    if (ADOC1.open(why) != Db::OpenStatus::Ok)
        return false;
    try {
        ATdanwei1.open();
    } catch (const DbError &e) {
        if (why)
            *why = e.message();
        ADOC1.close();
        return false;
    }
    return true;
}

Dataset &DataModule::shop()
{
    if (!ATdanwei1.isActive())
        ATdanwei1.open();
    return ATdanwei1;
}

QList<Dataset *> DataModule::datasets()
{
    return {&AQsp1,    &AQkcfx1,  &AQlb1,      &AQdw1,    &AQkh1,    &AQdj1,    &AQyg1,
            &AQghs1,   &AQzp1,    &AQszxm1,    &AQrklx1,  &AQxsz1,   &AQxsc1,   &AQxsfx1,
            &AQczfx1,  &AQduihuan1, &AQcgfx1,  &AQrkfx1,  &AQyffx1,  &AQfkfx1,  &AQysfx1,
            &AQskfx1,  &AQszfx1,  &AQxstj1,    &AQxstj2,  &AQcgtj1,  &AQyhsz1,  &AQquanxian1,
            &ATdanwei1};
}

Dataset *DataModule::datasetFor(const QString &table)
{
    for (Dataset *d : datasets())
        if (d->table() == table && d != &AQkcfx1 && d != &ATdanwei1)
            return d;
    return nullptr;
}
