// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QObject>

// Ends the event loop normally on SIGTERM, SIGINT and SIGHUP (a log-out, a
// service stop, kill, Ctrl+C, a closed terminal), so that the main window
// is destroyed and stores the remembered values as at any other end. The
// signal handler itself only writes a byte into a socket pair; the quit
// happens on the GUI thread, when a socket notifier sees the byte. Does
// nothing where the platform has no such signals.
class SignalQuit : public QObject
{
    Q_OBJECT

public:
    explicit SignalQuit(QObject *parent = nullptr);
    ~SignalQuit() override;

private:
    void quit();
};
