#pragma once
// Runs a long read (a statistic over years of journal) on a connection of its own in a worker
// thread, so the window keeps painting. Input is held back for the first half second; a read
// that takes longer shows a progress window whose "取消" stops the statement.
#include <QString>
#include <functional>

class Db;
class QWidget;

namespace BackgroundRun {

// Runs work on a new connection to the program's database. True when it ran to the end; false
// when the user cancelled it. A DbError from work is thrown again here.
bool run(QWidget *parent, const QString &label, const std::function<void(Db &)> &work);

// Milliseconds before the progress window shows (tests shorten it).
void setProgressDelay(int ms);

}  // namespace BackgroundRun
