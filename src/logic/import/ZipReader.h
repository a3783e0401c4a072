#pragma once
// Reads the parts of a zip file, as an .xlsx workbook is one: the central directory at the end
// of the file names every part, and each is stored as is or compressed with deflate (zlib).
// Zip64 archives (more than 4 GiB or 65,535 parts) are read as well. Encrypted parts, other
// compression methods and parts that unpack beyond a size limit (a small file that unpacks to
// gigabytes is made to harm) are refused with a reason; a damaged file never ends the program.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class ZipReader {
public:
    // Opens the file and reads its directory; ok() tells whether that worked, error() why not.
    explicit ZipReader(const QString &path);

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The names of the parts, in directory order.
    QStringList names() const { return order_; }
    bool contains(const QString &name) const { return entries_.contains(name); }

    // The unpacked bytes of a part; nullopt with the reason in *error when the part is missing,
    // damaged (its checksum does not match), encrypted or too large.
    std::optional<QByteArray> read(const QString &name, QString *error = nullptr);

    // The most one part may unpack to.
    static constexpr qint64 maxPartSize = qint64(1) << 30;

private:
    struct Entry {
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 packedSize = 0;
        qint64 size = 0;
        qint64 localOffset = 0;
    };
    bool readDirectory();

    QFile file_;
    QString error_;
    QHash<QString, Entry> entries_;
    QStringList order_;
};
