// SPDX-License-Identifier: Apache-2.0
// How long the windows that the main window opens take to open the first
// time, from the action to their first painted frame: the formulas dialog
// (whose images are decoded then), the About window (which reads the
// system) and the exposure window (whose plot library starts then). Each is
// measured in a fresh process, as a user meets it once.
//
// Usage: bench_firstopen formulas|about|exposure
#include "app/ovapplication.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace {

// Notes the time of the first paint of any new top-level window.
class FirstPaint : public QObject
{
public:
    QElapsedTimer clock;
    qint64 nanoseconds = -1;
    QWidget *ignored = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && widget && widget->isWindow() && widget != ignored
            && nanoseconds < 0)
            nanoseconds = clock.nsecsElapsed();
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    static const struct { const char *name, *action; } windows[] = {
        {"formulas", "actionShow_Formulas"},
        {"about", "actionAbout"},
        {"exposure", "actionExposure_Assessment"},
    };
    const char *action = nullptr;
    for (const auto &known : windows) {
        if (argc == 2 && std::strcmp(argv[1], known.name) == 0)
            action = known.action;
    }
    if (!action) {
        std::fprintf(stderr, "usage: bench_firstopen formulas|about|exposure\n");
        return 2;
    }
    prepareEnvironment();
    OvApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    MainWindow window;
    window.show();
    while (!window.isVisible() || !window.windowHandle() || !window.windowHandle()->isExposed())
        QApplication::processEvents();
    QApplication::processEvents();

    FirstPaint paint;
    paint.ignored = &window;
    application.installEventFilter(&paint);
    paint.clock.start();
    window.findChild<QAction *>(QLatin1String(action))->trigger();
    while (paint.nanoseconds < 0 && paint.clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("%s: first opened in %.1f ms\n", argv[1], double(paint.nanoseconds) / 1e6);
    return paint.nanoseconds < 0 ? 1 : 0;
}
