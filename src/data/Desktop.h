#pragma once
// Hands files, programs and web addresses to the desktop. A missing program, file or browser is
// reported by the return value and never stops the program. Tests replace the opener.
#include <QString>
#include <functional>

namespace Desktop {

enum class Target { Url, File, Program };

// Opens a web address in the default browser.
bool openUrl(const QString &url);
// Opens a document with the application the desktop associates with it.
bool openFile(const QString &path);
// Starts the desktop's calculator.
bool startCalculator();

using Opener = std::function<bool(Target, const QString &)>;
void setOpener(Opener opener);  // empty: the real desktop

}  // namespace Desktop
