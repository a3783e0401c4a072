#pragma once
// A fresh shop database in a temporary program folder, installed as DM1 for the test's duration.
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/DbBuilder.h"
#include "data/Paths.h"
#include "data/Session.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TestDb {
public:
    TestDb()
    {
        EXPECT_TRUE(dir.isValid());
        Paths::setProgramDir(dir.path());
        QDir(dir.path()).mkdir(QStringLiteral("数据备份库"));
        QString error;
        EXPECT_TRUE(DbBuilder::createDatabase(Paths::databaseFile(), &error)) << error.toStdString();
        dm = std::make_unique<DataModule>(Paths::databaseFile());
        QString why;
        EXPECT_TRUE(dm->open(&why)) << why.toStdString();
        setDM1(dm.get());
        session().clear();  // a new shop: nobody has logged in
    }
    ~TestDb()
    {
        setDM1(nullptr);
        session().clear();
        dm.reset();
        Paths::setProgramDir(QString());
        Clock::fix(QDateTime());
    }
    Db &db() { return dm->ADOC1; }

    QTemporaryDir dir;
    std::unique_ptr<DataModule> dm;
};
