#include "logic/receipts/receipt_strip.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ReceiptStrip {
namespace {

const QString DefaultDevice = QStringLiteral("/dev/lp0");

// A printer that stops taking data (out of paper, switched off in the middle of a strip) would
// otherwise hold the counter forever inside a blocking write; after this long without progress
// the strip counts as not written.
constexpr qint64 StallLimitMs = 15000;
constexpr unsigned long StallPollMs = 20;

QString &configuredDevice()
{
    static QString path;
    return path;
}

QStringEncoder gbkEncoder()
{
    QStringEncoder encoder("GBK");
    if (!encoder.isValid())
        encoder = QStringEncoder("GB18030");  // a superset: the same bytes for every GBK text
    return encoder;
}

QByteArray toGbk(const QString &text)
{
    QStringEncoder encoder = gbkEncoder();
    return encoder.encode(text);
}

ReceiptResult systemFailure(const QString &path, int error)
{
    return ReceiptResult::failure(path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)),
                                  ReceiptResult::Kind::Error);
}

}  // namespace

QString devicePath()
{
    return configuredDevice().isEmpty() ? DefaultDevice : configuredDevice();
}

void setDevicePath(const QString &path)
{
    configuredDevice() = path;
}

int gbkLength(const QString &text)
{
    return int(toGbk(text).size());
}

QString centred(const QString &text)
{
    const int blanks = std::max(0, (Width - gbkLength(text)) / 2);
    return QString(blanks, QLatin1Char(' ')) + text;
}

QStringList consumptionLines(const ReceiptData &data)
{
    const QString rule(Width, QLatin1Char('-'));
    QStringList lines;
    lines << centred(data.mcdy) << QString() << QStringLiteral("单号：") + data.dh
          << QStringLiteral("日期：") + data.printedAtText() << QString()
          << QStringLiteral("消费项目      数量          金额") << rule;
    for (const ReceiptLine &line : data.lines) {
        lines << line.ppgg
              << QString(10, QLatin1Char(' ')) + line.sl.plain() + QLatin1Char('x') + line.jg.plain()
                     + QLatin1Char('=') + line.je.plain();
    }
    lines << rule << QStringLiteral("应付：人民币") + data.yse.format1()
          << QStringLiteral("付款：人民币") + data.kfk.format1()
          << QStringLiteral("找零：人民币") + data.zhaoling().format1();
    if (data.isMember()) {
        lines << QStringLiteral("会员：") + data.hybm + QLatin1Char(' ') + data.hymc
              << QStringLiteral("余额：") + data.yeAfter().format1()
              << QStringLiteral("积分：") + data.bcjf.plain() + QStringLiteral(" 总分：")
                     + data.zjf.plain();
    }
    lines << data.dybz3 << data.dybz4;
    // Feeds the strip past the tear-off edge.
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return lines;
}

QByteArray encode(const QStringList &lines)
{
    QStringEncoder encoder = gbkEncoder();
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += encoder.encode(line);
        bytes += "\r\n";
    }
    return bytes;
}

ReceiptResult write(const QByteArray &bytes)
{
    const QString path = devicePath();
    const QByteArray native = QFile::encodeName(path);
    // No O_CREAT: a port that is not there must fail, not turn into a file the strip vanishes in.
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return systemFailure(path, errno);

    // The port driver checks the printer when the device is opened (paper out, off line); from
    // here on a write that cannot go on comes back at once instead of blocking.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);

    int error = 0;
    qint64 done = 0;
    QElapsedTimer idle;
    idle.start();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            idle.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if ((n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) && idle.elapsed() < StallLimitMs) {
            QThread::msleep(StallPollMs);
            continue;
        }
        error = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK ? errno : EIO;
        break;
    }
    // close() can report a failed write that was still buffered; it is the port's last word.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        return systemFailure(path, error);
    return ReceiptResult::success();
}

ReceiptResult printConsumption(const ReceiptData &data)
{
    return write(encode(consumptionLines(data)));
}

}  // namespace ReceiptStrip
