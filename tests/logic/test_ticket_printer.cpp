// The ticket printer of the text strip: reading the setting, sending the exact bytes to a device
// or a network printer, and failures that name the printer in Chinese.
#include "logic/receipts/ticket_printer.h"
#include "support/TestDb.h"

#include <QFile>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison of two
// QString values prints their text in quotes instead of raw bytes.
static void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Expected strip contents are built as GBK bytes, so a Chinese heading is checked in the form the
// printer receives, not as UTF-8.
QByteArray gbk(const QString &text)
{
    QStringEncoder encoder("GBK");
    return encoder.encode(text);
}

}  // namespace

TEST(TicketPrinter, SettingsReadAsDevicesOrNetworkAddresses)
{
    struct Case {
        QString setting;
        QString shown;  // empty: refused
    };
    // An empty setting falls back to /dev/lp0, outer spaces are trimmed, doubled slashes collapse,
    // and a host without a port gets 9100. Full-width digits and punctuation read as their ASCII
    // forms. Refused: an empty, zero, too large or non-numeric port, an unclosed or non-address
    // bracket, and names with Chinese, a space or a leading hyphen.
    const Case cases[] = {
        {"", "/dev/lp0"},
        {"  /dev/usb/lp0 ", "/dev/usb/lp0"},
        {"/dev//lp1", "/dev/lp1"},
        {"192.168.1.80", "192.168.1.80:9100"},
        {"printer-1.shop.lan:9101", "printer-1.shop.lan:9101"},
        {u"１９２．１６８．１．８０：９１００"_qs, "192.168.1.80:9100"},  // a Chinese input method
        {"[fe80::1]:9100", "[fe80::1]:9100"},
        {"[::1]", "[::1]:9100"},
        {"host:", ""},
        {"host:0", ""},
        {"host:65536", ""},
        {"host:91a", ""},
        {"[::1", ""},
        {"[zz]:9100", ""},
        {"小票机", ""},
        {"my printer", ""},
        {"-host", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        QString reason;
        const auto d = TicketPrinter::parse(c.setting, &reason);
        // An empty expected text marks a refusal, and every refusal must come with a reason.
        if (c.shown.isEmpty()) {
            EXPECT_FALSE(d);
            EXPECT_FALSE(reason.isEmpty());
        } else {
            ASSERT_TRUE(d) << reason.toStdString();
            EXPECT_EQ(d->text(), c.shown);
        }
    }
    // What the shop may store: no device path outside /dev, where a receipt would overwrite a file.
    QString reason;
    // acceptSetting is the check on storing a setting, and its reason names the /dev examples word
    // for word.
    EXPECT_FALSE(TicketPrinter::acceptSetting("/home/shop/YKTData1.mdb", &reason));
    EXPECT_EQ(reason, u"设备应在 /dev 下（如 /dev/lp0、/dev/usb/lp0）"_qs);
    EXPECT_TRUE(TicketPrinter::acceptSetting("/dev/usb/lp0"));
    EXPECT_TRUE(TicketPrinter::acceptSetting("10.0.0.9:9100"));
}

TEST(TicketPrinter, NetworkPrinterReceivesTheExactBytes)
{
    QTcpServer server;
    // Listening without a port lets the system pick a free one, and the setting is built from that
    // port.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString setting = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    const QByteArray strip = TicketPrinter::testStrip(u"丽人美容美发"_qs, setting);
    EXPECT_TRUE(strip.contains(gbk(u"小票打印测试"_qs)));
    EXPECT_TRUE(strip.endsWith("\r\n\r\n"));

    // send runs before the test accepts the connection, because the kernel completes the handshake
    // from the listen backlog.
    const ReceiptResult result = TicketPrinter::send(setting, strip);
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    ASSERT_TRUE(server.waitForNewConnection(3000));
    QTcpSocket *peer = server.nextPendingConnection();
    ASSERT_TRUE(peer);
    QByteArray received;
    // The loop gathers bytes that may arrive in pieces until the sender closes and nothing is
    // buffered. A quiet three seconds also ends it, so a missing close cannot hang the test.
    while (peer->state() == QAbstractSocket::ConnectedState || peer->bytesAvailable() > 0) {
        if (peer->bytesAvailable() == 0 && !peer->waitForReadyRead(3000))
            break;
        received += peer->readAll();
    }
    EXPECT_EQ(received, strip);
}

TEST(TicketPrinter, FailuresNameThePrinterAndSayWhy)
{
    // Nobody listens on the port any more.
    quint16 closedPort;
    {
        // The server closes at the end of the block, leaving a port that had just been free and
        // now has no listener.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString refused = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    ReceiptResult r = TicketPrinter::send(refused, "x\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.kind, ReceiptResult::Kind::Error);
    // Each failure message is the action, the setting as typed, a full-width colon and the cause.
    EXPECT_EQ(r.message, u"无法连接小票打印机 "_qs + refused + u"：连接被拒绝"_qs);

    QTemporaryDir dir;
    const QString missing = dir.filePath("usb/lp0");
    r = TicketPrinter::send(missing, "x\r\n");
    EXPECT_EQ(r.message, u"无法打开小票打印机 "_qs + missing + u"：设备不存在"_qs);
    // Opening the device must not create a missing path.
    EXPECT_FALSE(QFile::exists(missing));

    const QString locked = dir.filePath("lp0");
    {
        QFile f(locked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::setPermissions(locked, QFile::ReadOwner);
    // Permission bits do not stop root, so the refusal can only be checked as another user.
    if (::geteuid() != 0) {  // root writes anyway
        r = TicketPrinter::send(locked, "x\r\n");
        EXPECT_EQ(r.message, u"无法打开小票打印机 "_qs + locked + u"：权限不够"_qs);
    }

    // send parses the setting itself and reports a bad one with the setting text.
    r = TicketPrinter::send("host:0", "x\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith(u"小票打印机设置不对 host:0："_qs));

    // A printer that stops taking data (a pipe nobody reads stands in for it) is not printed on.
    const QString stalled = dir.filePath("stalled");
    // Opening a FIFO for writing blocks until a reader exists, so a non-blocking reader is opened
    // first. It never reads, so the pipe fills during the 1 MiB write. It stays open until send
    // returns, which makes the failure a stall and not a broken pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(stalled).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(stalled).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    r = TicketPrinter::send(stalled, QByteArray(1 << 20, 'x'), {1000, 200});
    ::close(reader);
    EXPECT_EQ(r.message, u"无法写入小票打印机 "_qs + stalled + u"：打印机长时间没有响应（缺纸或未开机？）"_qs);
}

TEST(TicketPrinter, DeviceReceivesTheExactBytes)
{
    QTemporaryDir dir;
    const QString device = dir.filePath("lp0");
    {
        QFile f(device);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The earlier content must be gone afterwards: the file ends up holding exactly the strip,
        // not the old bytes followed by it.
        f.write("an earlier strip");
    }
    const QByteArray strip = gbk(u"谢谢惠顾\r\n"_qs);
    ASSERT_TRUE(TicketPrinter::send(device, strip).ok);
    QFile f(device);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), strip);
}

TEST(TicketPrinter, AnOlderShopFileGetsTheReceiptSettingsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("YKTData1.mdb");
    ASSERT_TRUE(DbBuilder::createDatabase(path));
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
        // This removes xpdk and xpdyj, keeps a value in dy and marks the file as version 2, so
        // that opening it must run the upgrade.
        const char *script = "ALTER TABLE danwei DROP COLUMN xpdk;"
                             "ALTER TABLE danwei DROP COLUMN xpdyj;"
                             "UPDATE danwei SET dy = '并口小票';"
                             "PRAGMA user_version = 2;";
        ASSERT_EQ(sqlite3_exec(h, script, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    Db db(path);
    ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
    EXPECT_EQ(db.scalar(Sql("PRAGMA user_version")).toInt(), DbBuilder::schemaVersion);
    // In SQLite, NULL || text gives NULL, so "并口小票||" shows that both added columns are empty
    // strings, not NULL, and that dy is kept.
    EXPECT_EQ(db.scalar(Sql("select dy || '|' || xpdk || '|' || xpdyj from danwei")).toString(),
              u"并口小票||"_qs);
}
