#pragma once
// Who is working: the operator who logged in, the rights the operator holds, and the shop row.
// The login and the main window fill it once; screens read it here, so no screen needs the main
// window to know whom it serves. Permission changes take effect at the next start, so the facts
// stay as they were taken for the rest of the run.
#include <QSet>
#include <QString>
#include <QStringList>

class Dataset;
class DataModule;

class Session {
public:
    // The built-in operator with extra rights.
    static QString administratorName() { return QStringLiteral("系统管理员"); }
    // The seven permissions, in the order the main window reads them.
    static const QStringList &permissionNames();

    // Takes the operator and the permissions held.
    void begin(const QString &operatorName, const QSet<QString> &held = {});
    // Reads the operator's permissions from quanxian (one question per permission, through
    // AQquanxian1) and takes them. A permission whose reading fails counts as not held; the
    // error of the first failure is returned in *error.
    void beginFromDatabase(DataModule &dm, const QString &operatorName, QString *error = nullptr);
    // Nobody logged in.
    void clear();

    const QString &operatorName() const { return operator_; }
    bool isAdministrator() const { return operator_ == administratorName(); }
    bool holds(const QString &permission) const { return held_.contains(permission); }

    // The two flags the stock screens read: "归零" / "不归零" and "显示价格" / "不显价格".
    bool mayZeroStock() const { return holds(QStringLiteral("库存归零")); }
    bool showsStockPrices() const { return holds(QStringLiteral("显示库存价格")); }
    QString zeroStockFlag() const
    {
        return mayZeroStock() ? QStringLiteral("归零") : QStringLiteral("不归零");
    }
    QString stockPriceFlag() const
    {
        return showsStockPrices() ? QStringLiteral("显示价格") : QStringLiteral("不显价格");
    }

    // The shop row (danwei), opened again when it was closed. Throws DbError.
    Dataset &shop() const;
    QString shopText(const QString &field) const;

private:
    QString operator_;
    QSet<QString> held_;
};

// The program's session.
Session &session();
