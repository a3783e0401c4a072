#pragma once
// Where the text strip goes: the ticket printer the shop set up (danwei.xpdk). Three kinds, all
// taking the same GBK bytes with no driver between:
//
//   a parallel port device   /dev/lp0, /dev/lp1 ...
//   a USB ticket printer     /dev/usb/lp0 ... (the kernel's usblp driver)
//   a network ticket printer host:port over TCP, the port 9100 when none is given
//
// An empty setting is the parallel port /dev/lp0, the one place the program knew before.
// Every failure names the device and says in Chinese what went wrong; nothing counts as printed
// unless every byte went out.
#include "logic/receipts/receipt_data.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace TicketPrinter {

inline const QString DefaultDevice = QStringLiteral("/dev/lp0");
constexpr quint16 DefaultPort = 9100;

struct Destination {
    enum class Kind { Device, Network };
    Kind kind = Kind::Device;
    QString path;      // Device: the device file
    QString host;      // Network
    quint16 port = 0;  // Network
    // As shown in messages and stored: "/dev/usb/lp0", "192.168.1.80:9100", "[fe80::1]:9100".
    QString text() const;
};

// Reads a setting as typed. Full-width forms from a Chinese input method ("１９２．１６８．１．８０：９１００")
// count as their ASCII forms; blanks around it are ignored; empty is /dev/lp0. A path must be
// absolute; a network address is a host name, an IPv4 address or a bracketed IPv6 address, with
// an optional port 1..65535. Anything else gives nothing and, when asked, the reason in Chinese.
std::optional<Destination> parse(const QString &setting, QString *reason = nullptr);

// A setting the shop may store: one that parses, and a device path only under /dev (a path
// elsewhere would have receipts written over an ordinary file). The reason in Chinese when not.
std::optional<Destination> acceptSetting(const QString &setting, QString *reason = nullptr);

// The parallel and USB printer devices that exist on this computer, parallel ports first.
QStringList localDevices();

// How long a network printer may take to answer, and how long any printer may stop taking data
// before the strip counts as not printed.
struct Timeouts {
    int connectMs = 5000;
    int stallMs = 15000;
};

// Sends the bytes to the destination the setting names and closes it again, whatever happens.
// A failure's message is, for example,
//   "无法打开小票打印机 /dev/usb/lp0：权限不够"
//   "无法连接小票打印机 192.168.1.80:9100：连接被拒绝"
// and its kind is Error. A device file is never created.
ReceiptResult send(const QString &setting, const QByteArray &bytes, Timeouts timeouts = {});

// A short strip to check the set-up: the shop's heading, the destination, the moment, GBK with
// CR LF as the receipts are.
QByteArray testStrip(const QString &heading, const QString &destination);

}  // namespace TicketPrinter
