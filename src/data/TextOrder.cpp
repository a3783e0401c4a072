#include "data/TextOrder.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace {

QCollator &collator()
{
    // One collator for the program: building one loads the collation tables. Grids sort on the
    // user-interface thread only.
    static QCollator c = [] {
        QCollator z(QLocale(QLocale::Chinese, QLocale::China));
        z.setCaseSensitivity(Qt::CaseSensitive);
        z.setNumericMode(false);
        return z;
    }();
    return c;
}

// Texts made only of digits, upper-case letters, blanks and the marks of dates and codes sort
// the same by the collation as by their characters (blank < '-' < '.' < '/' < digits < letters
// in both), so a column of such texts needs no collation keys. A column of ticket numbers or
// dates is sorted a hundred times faster that way.
bool plainText(const QString &s, bool &upper, bool &lower)
{
    for (const QChar ch : s) {
        const char16_t c = ch.unicode();
        if ((c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u'.' || c == u'/')
            continue;
        if (c >= u'A' && c <= u'Z') {
            upper = true;
            continue;
        }
        if (c >= u'a' && c <= u'z') {
            lower = true;
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

int TextOrder::compare(const QString &a, const QString &b) { return collator().compare(a, b); }

std::vector<quint32> TextOrder::ranks(const std::vector<QString> &texts)
{
    std::vector<quint32> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    bool upper = false, lower = false, plain = true;
    for (const QString &t : texts) {
        if (!plainText(t, upper, lower)) {
            plain = false;
            break;
        }
    }
    std::vector<quint32> ranks(texts.size(), 0);
    if (texts.empty())
        return ranks;
    if (plain && !(upper && lower)) {
        std::sort(order.begin(), order.end(),
                  [&](quint32 a, quint32 b) { return texts[a] < texts[b]; });
        quint32 rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && texts[order[i]] != texts[order[i - 1]])
                ++rank;
            ranks[order[i]] = rank;
        }
        return ranks;
    }
    // Keys once per text, then cheap comparisons of keys.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString &t : texts)
        keys.push_back(collator().sortKey(t));
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : texts[a] < texts[b];
    });
    quint32 rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && keys[order[i]].compare(keys[order[i - 1]]) != 0)
            ++rank;
        ranks[order[i]] = rank;
    }
    return ranks;
}
