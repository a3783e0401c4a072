#pragma once
// The order in which grids sort texts: names in pinyin order (the order a Chinese shop's
// computer sorts them in), as the Chinese (zh_CN) collation of the system's Unicode library
// gives it. Codes, dates and ticket numbers keep the order of their characters.
#include <QString>
#include <vector>

namespace TextOrder {

// <0, 0 or >0 as a sorts before, with or after b.
int compare(const QString &a, const QString &b);

// The place of each text in that order (equal texts share a place, places count from 0).
std::vector<quint32> ranks(const std::vector<QString> &texts);

}  // namespace TextOrder
