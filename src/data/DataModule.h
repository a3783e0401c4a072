#pragma once
// DM1: the program's one data module. It owns the connection ADOC1 and one shared dataset per
// table; every screen reads and writes through these.
#include "data/Dataset.h"
#include "data/Db.h"

#include <QObject>
#include <QString>
#include <memory>

class DataModule : public QObject {
    Q_OBJECT
public:
    // Creates the datasets for the database file at path; does not open it.
    explicit DataModule(const QString &databasePath, QObject *parent = nullptr);
    ~DataModule() override;

    // Opens ADOC1 and the shop row ATdanwei1. False (with the reason) when the file is missing,
    // is not this program's database, or cannot be read.
    bool open(QString *why = nullptr);

    Db ADOC1;

    Dataset AQsp1{ADOC1, QStringLiteral("AQsp1"), QStringLiteral("sp")};
    Dataset AQkcfx1{ADOC1, QStringLiteral("AQkcfx1"), QStringLiteral("sp")};
    Dataset AQlb1{ADOC1, QStringLiteral("AQlb1"), QStringLiteral("lb")};
    Dataset AQdw1{ADOC1, QStringLiteral("AQdw1"), QStringLiteral("dw")};
    Dataset AQkh1{ADOC1, QStringLiteral("AQkh1"), QStringLiteral("kh")};
    Dataset AQdj1{ADOC1, QStringLiteral("AQdj1"), QStringLiteral("dj")};
    Dataset AQyg1{ADOC1, QStringLiteral("AQyg1"), QStringLiteral("yg")};
    Dataset AQghs1{ADOC1, QStringLiteral("AQghs1"), QStringLiteral("ghs")};
    Dataset AQzp1{ADOC1, QStringLiteral("AQzp1"), QStringLiteral("zp")};
    Dataset AQszxm1{ADOC1, QStringLiteral("AQszxm1"), QStringLiteral("szxm")};
    Dataset AQrklx1{ADOC1, QStringLiteral("AQrklx1"), QStringLiteral("rklx")};
    Dataset AQxsz1{ADOC1, QStringLiteral("AQxsz1"), QStringLiteral("xsglz")};
    Dataset AQxsc1{ADOC1, QStringLiteral("AQxsc1"), QStringLiteral("xsglc")};
    Dataset AQxsfx1{ADOC1, QStringLiteral("AQxsfx1"), QStringLiteral("xsfx")};
    Dataset AQczfx1{ADOC1, QStringLiteral("AQczfx1"), QStringLiteral("czfx")};
    Dataset AQduihuan1{ADOC1, QStringLiteral("AQduihuan1"), QStringLiteral("duihuan")};
    Dataset AQcgfx1{ADOC1, QStringLiteral("AQcgfx1"), QStringLiteral("cgfx")};
    Dataset AQrkfx1{ADOC1, QStringLiteral("AQrkfx1"), QStringLiteral("rkfx")};
    Dataset AQyffx1{ADOC1, QStringLiteral("AQyffx1"), QStringLiteral("yffx")};
    Dataset AQfkfx1{ADOC1, QStringLiteral("AQfkfx1"), QStringLiteral("fkfx")};
    Dataset AQysfx1{ADOC1, QStringLiteral("AQysfx1"), QStringLiteral("ysfx")};
    Dataset AQskfx1{ADOC1, QStringLiteral("AQskfx1"), QStringLiteral("skfx")};
    Dataset AQszfx1{ADOC1, QStringLiteral("AQszfx1"), QStringLiteral("szfx")};
    Dataset AQxstj1{ADOC1, QStringLiteral("AQxstj1"), QStringLiteral("xstj1")};
    Dataset AQxstj2{ADOC1, QStringLiteral("AQxstj2"), QStringLiteral("xstj2")};
    Dataset AQcgtj1{ADOC1, QStringLiteral("AQcgtj1"), QStringLiteral("cgtj1")};
    Dataset AQyhsz1{ADOC1, QStringLiteral("AQyhsz1"), QStringLiteral("yhsz")};
    Dataset AQquanxian1{ADOC1, QStringLiteral("AQquanxian1"), QStringLiteral("quanxian")};
    // The shop row (whole table), kept open.
    Dataset ATdanwei1{ADOC1, QStringLiteral("ATdanwei1"), QStringLiteral("danwei")};

    // Reopens ATdanwei1 if it was closed; throws DbError when that fails.
    Dataset &shop();

    // Every dataset above, e.g. to find one by name or table.
    QList<Dataset *> datasets();
    Dataset *datasetFor(const QString &table);
};

// The program's instance (created by the start-up; tests install their own).
DataModule &DM1();
void setDM1(DataModule *dm);
bool hasDM1();
