/*
 * Reads single entries of a zip archive on demand. The constructor finds the
 * end-of-central-directory record in the file's tail, follows it (or its Zip64 form) to the
 * central directory, and records each entry's sizes, CRC, flags, method and local header offset by
 * name. read() then seeks to the entry's local header, reads the stored or deflated bytes,
 * inflates them into a buffer of the size the directory declares and checks the CRC. When the
 * directory cannot be read, the entry table is cleared and error_ set, and read() fails with that
 * error while ok() is false.
 */
#include "logic/import/ZipReader.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// Record signatures as read from the file in little-endian order.
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kZip64Locator = 0x07064b50;
constexpr quint32 kZip64End = 0x06064b50;

// Zip stores every integer little-endian; these read straight from byte positions in a buffer.
quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }
quint64 u64(const char *p) { return qFromLittleEndian<quint64>(p); }

const QString kDamaged = QStringLiteral("文件已损坏或不是Excel工作簿(*.xlsx)");

}  // namespace

ZipReader::ZipReader(const QString &path) : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        error_ = QStringLiteral("文件无法打开：%1").arg(file_.errorString());
        return;
    }
    if (!readDirectory()) {
        if (error_.isEmpty())
            error_ = kDamaged;
        // Cleared so that a partly read directory never serves entries from a file that failed.
        entries_.clear();
        order_.clear();
    }
}

bool ZipReader::readDirectory()
{
    const qint64 fileSize = file_.size();
    // The end record (22 bytes) closes the file, followed at most by a comment of 65,535 bytes.
    const qint64 tailSize = std::min<qint64>(fileSize, 22 + 65535);
    if (tailSize < 22 || !file_.seek(fileSize - tailSize))
        return false;
    const QByteArray tail = file_.read(tailSize);
    if (tail.size() != tailSize)
        return false;
    qsizetype end = -1;
    // Scans back from the last place where a 22-byte record fits, toward the start of the tail.
    for (qsizetype i = tail.size() - 22; i >= 0; --i) {
        if (u32(tail.constData() + i) == kEndOfDirectory) {
            end = i;
            break;
        }
    }
    if (end < 0)
        return false;
    const char *e = tail.constData() + end;
    // Entry count, directory size and directory offset sit at offsets 10, 12 and 16 of the end
    // record.
    quint64 count = u16(e + 10);
    quint64 dirSize = u32(e + 12);
    quint64 dirOffset = u32(e + 16);
    // A saturated value means the real one is kept in the Zip64 end record.
    if (count == 0xFFFF || dirSize == 0xFFFFFFFF || dirOffset == 0xFFFFFFFF) {
        // Zip64: a locator just before the end record names the larger end record.
        const qint64 locatorAt = fileSize - tailSize + end - 20;
        if (locatorAt < 0 || !file_.seek(locatorAt))
            return false;
        const QByteArray locator = file_.read(20);
        if (locator.size() != 20 || u32(locator.constData()) != kZip64Locator)
            return false;
        const quint64 end64At = u64(locator.constData() + 8);
        if (end64At > quint64(fileSize) || !file_.seek(qint64(end64At)))
            return false;
        const QByteArray end64 = file_.read(56);
        if (end64.size() != 56 || u32(end64.constData()) != kZip64End)
            return false;
        // In the Zip64 end record the total count, directory size and directory offset sit at
        // offsets 32, 40 and 48.
        count = u64(end64.constData() + 32);
        dirSize = u64(end64.constData() + 40);
        dirOffset = u64(end64.constData() + 48);
    }
    // Every central header is at least 46 bytes, so a 460-byte directory holds at most 10 entries.
    // Comparing against fileSize minus the offset keeps the sum from overflowing.
    if (dirOffset > quint64(fileSize) || dirSize > quint64(fileSize) - dirOffset
        || count > dirSize / 46 || !file_.seek(qint64(dirOffset)))
        return false;
    const QByteArray dir = file_.read(qint64(dirSize));
    if (quint64(dir.size()) != dirSize)
        return false;

    qsizetype at = 0;
    for (quint64 i = 0; i < count; ++i) {
        // Each header's fixed 46 bytes and then its variable fields must lie inside the directory
        // before they are read.
        if (at + 46 > dir.size() || u32(dir.constData() + at) != kCentralHeader)
            return false;
        const char *h = dir.constData() + at;
        Entry entry;
        entry.flags = u16(h + 8);
        entry.method = u16(h + 10);
        entry.crc = u32(h + 16);
        entry.packedSize = u32(h + 20);
        entry.size = u32(h + 24);
        const quint16 nameLength = u16(h + 28);
        const quint16 extraLength = u16(h + 30);
        const quint16 commentLength = u16(h + 32);
        entry.localOffset = u32(h + 42);
        if (at + 46 + nameLength + extraLength + commentLength > dir.size())
            return false;
        const QString name = QString::fromUtf8(h + 46, nameLength);
        // Zip64 sizes and offset stand in an extra field, in this order, for each value that
        // did not fit.
        const char *x = h + 46 + nameLength;
        // Each extra record is a 2-byte tag and a 2-byte length; tag 1 holds the Zip64 values, and
        // the others are passed over.
        for (qsizetype k = 0; k + 4 <= extraLength;) {
            const quint16 tag = u16(x + k);
            const quint16 length = u16(x + k + 2);
            if (k + 4 + length > extraLength)
                return false;
            if (tag == 0x0001) {
                const char *v = x + k + 4;
                qsizetype left = length;
                auto take = [&](qint64 &field) {
                    if (left < 8)
                        return false;
                    field = qint64(u64(v));
                    v += 8;
                    left -= 8;
                    return true;
                };
                // Size, packed size and local offset, in that order, each present only when its
                // 32-bit field was saturated.
                if (entry.size == 0xFFFFFFFF && !take(entry.size))
                    return false;
                if (entry.packedSize == 0xFFFFFFFF && !take(entry.packedSize))
                    return false;
                if (entry.localOffset == 0xFFFFFFFF && !take(entry.localOffset))
                    return false;
            }
            k += 4 + length;
        }
        // Bounds checked before storing, so read() seeks only within the file.
        if (entry.size < 0 || entry.packedSize < 0 || entry.localOffset < 0
            || entry.localOffset > fileSize || entry.packedSize > fileSize)
            return false;
        // A repeated name replaces the earlier entry but keeps its first place in order_.
        if (!entries_.contains(name))
            order_.append(name);
        entries_.insert(name, entry);
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

std::optional<QByteArray> ZipReader::read(const QString &name, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<QByteArray> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!ok())
        return fail(error_);
    const auto it = entries_.constFind(name);
    if (it == entries_.constEnd())
        return fail(QStringLiteral("文件中缺少%1").arg(name));
    const Entry &entry = *it;
    // Bit 0 of the general-purpose flags marks an encrypted entry.
    if (entry.flags & 0x0001)
        return fail(QStringLiteral("工作簿有密码保护"));
    if (entry.size > maxPartSize)
        return fail(QStringLiteral("文件中的%1过大").arg(name));
    if (entry.method != 0 && entry.method != 8)
        return fail(QStringLiteral("文件中的%1使用了不支持的压缩方式").arg(name));

    QByteArray header;
    // The local header is 30 bytes. Its name and extra lengths, at offsets 26 and 28, may differ
    // from the central copy, so the data offset is taken from here.
    if (file_.seek(entry.localOffset))
        header = file_.read(30);
    if (header.size() != 30 || u32(header.constData()) != kLocalHeader)
        return fail(kDamaged);
    const qint64 dataAt = entry.localOffset + 30 + u16(header.constData() + 26)
                          + u16(header.constData() + 28);
    if (dataAt + entry.packedSize > file_.size() || !file_.seek(dataAt))
        return fail(kDamaged);
    const QByteArray packed = file_.read(entry.packedSize);
    if (packed.size() != entry.packedSize)
        return fail(kDamaged);

    QByteArray data;
    if (entry.method == 0) {
        // Stored data must be exactly its declared size.
        if (entry.packedSize != entry.size)
            return fail(kDamaged);
        data = packed;
    } else {
        // The output buffer is the declared size, and inflate is given no more room than that.
        data.resize(qsizetype(entry.size));
        z_stream z{};
        // Negative window bits select raw deflate without a zlib header, as zip stores it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return fail(QStringLiteral("内存不足"));
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
        z.avail_in = uInt(packed.size());
        z.next_out = reinterpret_cast<Bytef *>(data.data());
        z.avail_out = uInt(data.size());
        int rc = inflate(&z, Z_FINISH);
        // A part that would unpack to more than its directory says ends with output room left
        // at zero and the stream unfinished: damaged, and never grown into.
        const bool complete = rc == Z_STREAM_END && qint64(z.total_out) == entry.size;
        inflateEnd(&z);
        if (!complete)
            return fail(kDamaged);
    }
    // CRC-32 of the unpacked bytes, compared with the directory's value, for both stored and
    // deflated entries.
    if (crc32(0L, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())) != entry.crc)
        return fail(kDamaged);
    return data;
}
