#pragma once
// Measuring helpers shared by the benchmark programs.
#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

// The peak resident memory of this process image in KiB. (ru_maxrss would do, but a spawned
// child inherits the spawning process's high-water mark across exec.)
inline long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// CPU time used by this process so far, in milliseconds.
inline double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

#include "data/DbBuilder.h"

#include <QDate>
#include <random>

#include <cstdio>
#include <sqlite3.h>

// A new database made from the delivered schema at path (an old file there is removed), opened
// for the generator's own bulk writes; nullptr, with the reason on stderr, when that fails.
inline sqlite3 *createBenchDatabase(const QString &path)
{
    QFile::remove(path);
    QString error;
    if (!DbBuilder::createDatabase(path, &error)) {
        std::fprintf(stderr, "cannot create %s: %s\n", qPrintable(path), qPrintable(error));
        return nullptr;
    }
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), sqlite3_errmsg(h));
        sqlite3_close(h);
        return nullptr;
    }
    return h;
}

// Writes consumption detail rows (xsfx) through one prepared statement, for the generators of
// the benchmark databases. Texts in column order dh, rq, hybm, hymc, jsr, bz, lb, txm, ppgg, dw;
// money and quantities as DEC4 integers sl, jg, je, cbjg, cbje, maoli.
class DetailWriter {
public:
    explicit DetailWriter(sqlite3 *h) : h_(h)
    {
        sqlite3_prepare_v2(h_,
                           "insert into xsfx (dh, rq, hybm, hymc, jsr, bz, lb, txm, ppgg, dw, sl, "
                           "jg, je, cbjg, cbje, maoli) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                           -1, &ins_, nullptr);
    }
    ~DetailWriter() { finish(); }
    // Releases the statement; the connection can only be committed and closed after this.
    void finish()
    {
        sqlite3_finalize(ins_);
        ins_ = nullptr;
    }
    DetailWriter(const DetailWriter &) = delete;
    DetailWriter &operator=(const DetailWriter &) = delete;

    bool write(const QByteArray *const (&texts)[10], const qint64 (&money)[6])
    {
        for (int i = 0; i < 10; ++i)
            sqlite3_bind_text(ins_, i + 1, texts[i]->constData(), int(texts[i]->size()),
                              SQLITE_STATIC);
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_int64(ins_, 11 + i, money[i]);
        const bool ok = sqlite3_step(ins_) == SQLITE_DONE;
        if (!ok)
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(h_));
        sqlite3_reset(ins_);
        return ok;
    }

private:
    sqlite3 *h_;
    sqlite3_stmt *ins_ = nullptr;
};

// The shop of the maintenance benchmarks at path: `rows` consumption details over the days from
// 2021-01-01, a thousand a day, and `members` members with birthdays.
inline bool generateMaintenanceShop(const QString &path, int rows, int members)
{
    sqlite3 *h = createBenchDatabase(path);
    if (!h)
        return false;
    std::mt19937 rng(20140113);
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    {
        DetailWriter writer(h);
        const QByteArray jsr = "员工甲", bz = "", lb = "洗护", dw = "瓶", hymc = "会员";
        for (int i = 0; i < rows; ++i) {
            const QDate day = QDate(2021, 1, 1).addDays(i / 1000);
            const QByteArray rq = day.toString("yyyy-MM-dd").toLatin1();
            const QByteArray dh = "XS" + day.toString("yyyyMMdd").toLatin1()
                                  + QByteArray::number(10000 + (i % 1000) / 3).right(4);
            const QByteArray hybm = QByteArray::number(8000 + int(rng() % members));
            const QByteArray txm = "G" + QByteArray::number(int(rng() % 300));
            const QByteArray ppgg = "商品" + txm;
            const QByteArray *const texts[10] = {&dh, &rq, &hybm, &hymc, &jsr, &bz, &lb, &txm, &ppgg, &dw};
            const qint64 money[6] = {10000, 350000, 350000, 200000, 200000, 150000};
            if (!writer.write(texts, money))
                return false;
        }
    }
    sqlite3_stmt *kh = nullptr;
    sqlite3_prepare_v2(h, "insert into kh (bm, mc, csrq, ztbj) values (?, '会员', ?, '可用')", -1, &kh, nullptr);
    for (int i = 0; i < members; ++i) {
        const QByteArray bm = QByteArray::number(8000 + i);
        const QByteArray csrq = QDate(1970, 1, 1).addDays(int(rng() % 15000)).toString("yyyyMMdd").toLatin1();
        sqlite3_bind_text(kh, 1, bm.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(kh, 2, csrq.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(kh);
        sqlite3_reset(kh);
    }
    sqlite3_finalize(kh);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    return true;
}

#include "data/Db.h"
#include "logic/admin/shop_move.h"

// A server database (postgresql://...) holding the shop of a benchmark file: the file is moved
// there on first use, when the server database is still empty, and the server's copy is kept for
// later runs. False, with the reason on stderr, when neither works.
inline bool ensureServerShop(const QString &file, const QString &server)
{
    {
        Db db(server);
        if (db.open() == Db::OpenStatus::Ok)
            return true;
    }
    std::fprintf(stderr, "moving %s to the server...\n", qPrintable(file));
    const ShopMove::Outcome moved = ShopMove::move(file, server);
    std::fprintf(stderr, "%s\n", qPrintable(moved.message));
    return moved.ok;
}
