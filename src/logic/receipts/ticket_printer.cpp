/*
 * Turns a ticket-printer setting into a Destination and writes the strip's bytes there. parse
 * normalises the typed text into either a device path or a host and port. acceptSetting adds the
 * /dev rule for what may be stored, while send uses parse alone and hands off to writeDevice or
 * writeNetwork. Both writers bound their waiting by Timeouts, close the device or socket on every
 * path, and report through failure() with a Chinese reason.
 */
#include "logic/receipts/ticket_printer.h"

#include "data/Clock.h"
#include "logic/receipts/receipt_strip.h"

#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace TicketPrinter {
namespace {

// How often a stalled device is retried; with the default 15000 ms stall limit that is up to about
// 750 tries without progress.
constexpr unsigned long StallPollMs = 20;

// Full-width ASCII forms (what a Chinese input method types in full-width mode), the ideographic
// full stop and the ideographic blank as their plain forms.
QString plainForms(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Subtracting 0xFEE0 maps U+FF01..U+FF5E onto ASCII U+0021..U+007E, e.g. '１' U+FF11
        // becomes '1' U+0031 and '：' becomes ':'.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(char16_t(u - 0xFEE0));
        else if (u == u'。')
            c = QLatin1Char('.');
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

// The system's reasons in the shop's language; the ones a ticket printer gives in practice.
QString reasonOf(int error)
{
    switch (error) {
    case ENOENT: return QStringLiteral("设备不存在");
    case ENODEV:
    case ENXIO: return QStringLiteral("设备未连接");
    case EACCES:
    case EPERM: return QStringLiteral("权限不够");
    case EBUSY: return QStringLiteral("设备正被其他程序使用");
    case EISDIR: return QStringLiteral("这是文件夹，不是打印设备");
    case ENOTDIR: return QStringLiteral("路径不对");
    case EROFS: return QStringLiteral("设备只读");
    case ENOSPC: return QStringLiteral("设备拒绝写入");
    case EIO: return QStringLiteral("输入/输出错误（缺纸、未开机或连线松动？）");
    case EAGAIN: return QStringLiteral("打印机长时间没有响应（缺纸或未开机？）");
    default: break;
    }
    // Any other code falls back to the C library's text, decoded from the local 8-bit encoding.
    return QString::fromLocal8Bit(std::strerror(error));
}

ReceiptResult failure(const QString &what, const QString &where, const QString &why)
{
    return ReceiptResult::failure(what + QLatin1Char(' ') + where + QStringLiteral("：") + why,
                                  ReceiptResult::Kind::Error);
}

ReceiptResult writeDevice(const QString &path, const QByteArray &bytes, const Timeouts &timeouts)
{
    const QByteArray native = QFile::encodeName(path);
    // No O_CREAT: a device that is not there must fail, not turn into a file the strip vanishes in.
    int fd;
    // A signal during open (EINTR) retries it; any other failure is reported with errno's reason.
    do {
        fd = ::open(native.constData(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return failure(QStringLiteral("无法打开小票打印机"), path, reasonOf(errno));

    // The port driver checks the printer when the device is opened (paper out, off line); from
    // here on a write that cannot go on comes back at once instead of blocking the counter.
    const int flags = ::fcntl(fd, F_GETFL);
    // If the flags cannot be read, the descriptor stays blocking and writes simply wait.
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);

    int error = 0;
    qint64 done = 0;
    QElapsedTimer idle;
    idle.start();
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // Any progress restarts the stall clock, so stallMs limits each pause rather than the
        // whole strip.
        if (n > 0) {
            done += n;
            idle.restart();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // n == 0 is tested first and short-circuits, so errno is read only when write returned -1.
        const bool wouldBlock = n == 0 || errno == EAGAIN || errno == EWOULDBLOCK;
        if (wouldBlock && idle.elapsed() < timeouts.stallMs) {
            QThread::msleep(StallPollMs);
            continue;
        }
        // A stall is reported as EAGAIN whatever errno says, so reasonOf gives the no-response
        // text.
        error = wouldBlock ? EAGAIN : errno;
        break;
    }
    // close() can report a failed write that was still buffered; it is the device's last word.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        return failure(QStringLiteral("无法写入小票打印机"), path, reasonOf(error));
    return ReceiptResult::success();
}

QString socketReason(const QTcpSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError: return QStringLiteral("连接被拒绝");
    case QAbstractSocket::HostNotFoundError: return QStringLiteral("找不到该地址");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("连接超时");
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("打印机断开了连接");
    case QAbstractSocket::NetworkError: return QStringLiteral("网络不通");
    case QAbstractSocket::SocketAccessError: return QStringLiteral("权限不够");
    default: break;
    }
    return socket.errorString();
}

ReceiptResult writeNetwork(const Destination &to, const QByteArray &bytes, const Timeouts &timeouts)
{
    const QString where = to.text();
    QTcpSocket socket;
    socket.connectToHost(to.host, to.port, QIODevice::WriteOnly);
    // A timeout may leave the error as UnknownSocketError; that case is reported as a timeout too.
    if (!socket.waitForConnected(timeouts.connectMs)) {
        const QString why = socket.error() == QAbstractSocket::UnknownSocketError
                                ? QStringLiteral("连接超时")
                                : socketReason(socket);
        socket.abort();
        return failure(QStringLiteral("无法连接小票打印机"), where, why);
    }
    // write returns -1 or a short count when the socket does not take the data; abort then drops
    // the connection without waiting.
    if (socket.write(bytes) != bytes.size()) {
        const QString why = socketReason(socket);
        socket.abort();
        return failure(QStringLiteral("无法发送到小票打印机"), where, why);
    }
    // Every byte handed to the system before it counts as printed.
    while (socket.bytesToWrite() > 0) {
        // Each wait may last stallMs, so, as on the device path, the limit applies to each stretch
        // without progress.
        if (!socket.waitForBytesWritten(timeouts.stallMs)) {
            const QString why = socket.error() == QAbstractSocket::SocketTimeoutError
                                    ? QStringLiteral("打印机长时间没有响应（缺纸或未开机？）")
                                    : socketReason(socket);
            socket.abort();
            return failure(QStringLiteral("无法发送到小票打印机"), where, why);
        }
    }
    // The result is success once all bytes were written, whether or not the disconnect finishes
    // within connectMs.
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(timeouts.connectMs);
    return ReceiptResult::success();
}

}  // namespace

QString Destination::text() const
{
    if (kind == Kind::Device)
        return path;
    // A host containing ':' is IPv6 and gets brackets, e.g. fe80::1 with 9100 shows as
    // [fe80::1]:9100, which parse reads back.
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return shownHost + QLatin1Char(':') + QString::number(port);
}

std::optional<Destination> parse(const QString &setting, QString *reason)
{
    auto refuse = [reason](const QString &why) -> std::optional<Destination> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // An empty or all-blank setting takes the default device; a leading '/' marks a path, cleaned
    // so /dev//usb/./lp0 becomes /dev/usb/lp0.
    const QString text = plainForms(setting).trimmed();
    Destination d;
    if (text.isEmpty()) {
        d.path = DefaultDevice;
        return d;
    }
    if (text.startsWith(QLatin1Char('/'))) {
        d.path = QDir::cleanPath(text);
        return d;
    }

    d.kind = Destination::Kind::Network;
    QString host = text;
    QString port;
    if (host.startsWith(QLatin1Char('['))) {
        // With brackets, anything after ']' must be ':' plus a non-empty port, and the inside must
        // parse as an IPv6 address.
        const qsizetype close = host.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(QStringLiteral("IPv6地址缺少“]”"));
        const QString rest = host.mid(close + 1);
        host = host.mid(1, close - 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return refuse(QStringLiteral("地址后面应为“:端口”"));
            port = rest.mid(1);
            if (port.isEmpty())
                return refuse(QStringLiteral("端口不可为空"));
        }
        const QHostAddress address(host);
        if (address.isNull() || address.protocol() != QAbstractSocket::IPv6Protocol)
            return refuse(QStringLiteral("IPv6地址不对"));
    } else {
        // The last ':' splits off the port, so an unbracketed IPv6 address leaves a host
        // containing ':' that the name pattern refuses.
        const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            port = host.mid(colon + 1);
            host = host.left(colon);
            if (port.isEmpty())
                return refuse(QStringLiteral("端口不可为空"));
        }
        // Letters, digits, dots and hyphens, starting and ending with a letter or digit; an IPv4
        // address passes as such a name.
        static const QRegularExpression name(
            QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
        if (host.isEmpty() || !name.match(host).hasMatch())
            return refuse(QStringLiteral("应为设备路径（如 /dev/usb/lp0）或网络地址（如 192.168.1.80:9100）"));
    }
    d.host = host;
    d.port = DefaultPort;
    if (!port.isEmpty()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const int value = digits.match(port).hasMatch() ? port.toInt() : 0;
        if (value < 1 || value > 65535)
            return refuse(QStringLiteral("端口应为 1 到 65535 的数字"));
        d.port = quint16(value);
    }
    return d;
}

std::optional<Destination> acceptSetting(const QString &setting, QString *reason)
{
    std::optional<Destination> d = parse(setting, reason);
    // This check runs on the path parse has already cleaned, so /dev/../etc/x reads as /etc/x and
    // is refused; the empty setting gives /dev/lp0 and passes.
    if (d && d->kind == Destination::Kind::Device && !d->path.startsWith(QStringLiteral("/dev/"))) {
        if (reason)
            *reason = QStringLiteral("设备应在 /dev 下（如 /dev/lp0、/dev/usb/lp0）");
        return std::nullopt;
    }
    return d;
}

QStringList localDevices()
{
    QCollator natural;
    natural.setNumericMode(true);
    QStringList found;
    for (const QString &folder : {QStringLiteral("/dev"), QStringLiteral("/dev/usb")}) {
        // QDir::System lists device nodes, which QDir::Files alone leaves out; the pattern then
        // keeps only lp followed by digits.
        QStringList names = QDir(folder).entryList({QStringLiteral("lp*")},
                                                   QDir::System | QDir::Files | QDir::NoDotAndDotDot);
        static const QRegularExpression numbered(QStringLiteral("^lp[0-9]+$"));
        names.removeIf([](const QString &n) { return !numbered.match(n).hasMatch(); });
        // Numeric collation puts lp2 before lp10; /dev is scanned before /dev/usb, which puts
        // parallel ports first.
        std::sort(names.begin(), names.end(), natural);
        for (const QString &n : names)
            found.append(folder + QLatin1Char('/') + n);
    }
    return found;
}

ReceiptResult send(const QString &setting, const QByteArray &bytes, Timeouts timeouts)
{
    QString why;
    // send checks the setting with parse only; a parse failure is reported against the trimmed
    // setting as typed.
    const std::optional<Destination> to = parse(setting, &why);
    if (!to)
        return failure(QStringLiteral("小票打印机设置不对"), setting.trimmed(), why);
    if (to->kind == Destination::Kind::Device)
        return writeDevice(to->path, bytes, timeouts);
    return writeNetwork(*to, bytes, timeouts);
}

QByteArray testStrip(const QString &heading, const QString &destination)
{
    QStringList lines;
    lines << ReceiptStrip::centred(heading) << QString()
          << ReceiptStrip::centred(QStringLiteral("小票打印测试")) << QString(ReceiptStrip::Width, QLatin1Char('-'))
          << QStringLiteral("打印机：") + destination
          << QStringLiteral("时间：") + Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
          << QStringLiteral("看到本小票即可正常打印") << QString(ReceiptStrip::Width, QLatin1Char('-'));
    // Six blank lines feed the strip past the tear-off edge as on the receipt; the time above has
    // one blank between date and time, where the receipts have two.
    for (int i = 0; i < 6; ++i)
        lines << QString();
    return ReceiptStrip::encode(lines);
}

}  // namespace TicketPrinter
