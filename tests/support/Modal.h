#pragma once
// Acts on the next modal dialog once it is shown: the test queues the action, then triggers
// the code that calls exec().
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

inline void onNextModal(std::function<void(QWidget *)> action, int attempts = 200)
{
    auto tries = std::make_shared<int>(attempts);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, tries, poll]() {
        if (QWidget *w = QApplication::activeModalWidget()) {
            action(w);
            *poll = nullptr;  // break the self-reference
            return;
        }
        if (--*tries > 0)
            QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}
