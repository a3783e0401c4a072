#pragma once
// Shared by the master-data screen tests: rows put straight into the database, what a list
// grid shows, and a modal dialog driven from inside its exec().
#include "support/Modal.h"

#include "data/DataModule.h"
#include "widgets/ListScreen.h"

#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

inline void addSupplier(const QString &mc, const QString &lxr = {}, const QString &lxdh = {},
                        const QString &lxdz = {})
{
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into ghs (mc, lxr, lxdh, lxdz) values (?,?,?,?)"),
                         {mc, lxr, lxdh, lxdz}));
}

inline void addEmployee(const QString &xm, const QString &xb = QStringLiteral("男"))
{
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into yg (xm, xb) values (?,?)"), {xm, xb}));
}

inline int rowsIn(const QString &table)
{
    return int(DM1().ADOC1.scalar(Sql(QStringLiteral("select count(*) from ") + table)).toLongLong());
}

// The texts of one grid column, top to bottom.
inline QStringList gridColumn(const ListScreen &list, int column)
{
    QStringList out;
    for (int r = 0; r < list.model()->rowCount(); ++r)
        out << list.model()->cellText(r, column);
    return out;
}

inline QStringList gridTitles(const ListScreen &list)
{
    QStringList out;
    for (int c = 0; c < list.model()->columnCount(); ++c)
        out << list.model()->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Runs `trigger`, which opens a modal dialog of type D, and acts on that dialog once shown.
// The dialog is closed afterwards if the action left it open, so a failed check cannot hang.
template <typename D, typename Act>
void withModal(Act act, const std::function<void()> &trigger)
{
    bool seen = false;
    onNextModal([&](QWidget *w) {
        seen = true;
        if (auto *d = qobject_cast<D *>(w))
            act(*d);
        else
            ADD_FAILURE() << "unexpected modal widget " << w->metaObject()->className();
        if (w->isVisible())
            w->close();
    });
    trigger();
    EXPECT_TRUE(seen) << "no modal dialog appeared";
}
