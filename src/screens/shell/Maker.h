#pragma once
// The maker's contact details, shown in the about and contact dialogs and the status bar.
#include <QString>

namespace Maker {
inline const QString webSite = QStringLiteral("http://www.yuekesoft.cn");
inline const QString email = QStringLiteral("service@yuekesoft.cn");
inline const QString telephone = QStringLiteral("400-860-2014");
inline const QString qq = QStringLiteral("800062014");
inline const QString notice = QStringLiteral("悦客通软件工作室  版权所有");
inline const QString build = QStringLiteral("Build 2014.01.13");
}  // namespace Maker
