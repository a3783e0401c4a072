#pragma once
// Measuring helpers shared by the benchmark programs.
#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

// The peak resident memory of this process image in KiB. (ru_maxrss would do, but a spawned
// child inherits the spawning process's high-water mark across exec.)
inline long peakRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// CPU time used by this process so far, in milliseconds.
inline double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3
           + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}
