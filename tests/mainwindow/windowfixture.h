// SPDX-License-Identifier: Apache-2.0
#pragma once

// Small helpers for driving the real main window in tests.

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>

template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child named %s", name);
    return found;
}

// The darkest pixel inside a widget, its frame left out, as a lightness
// 0..255: the colour of the text it shows.
inline int darkestInside(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const int margin = 3 * int(image.devicePixelRatio());
    int darkest = 255;
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x)
            darkest = qMin(darkest, image.pixelColor(x, y).lightness());
    return darkest;
}

// Runs action on the next modal dialog of type T once it is open (file
// dialogs and message boxes run their own event loop, so the test cannot wait
// for them). Other modal widgets are left alone: a file dialog that is still
// closing must not be taken for the message box that follows it.
template <typename T = QWidget>
void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (T *modal = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

// Closes the next message box, keeping its text.
inline void dismissMessageBox(QString *text)
{
    whenModal<QMessageBox>([text](QMessageBox *box) {
        *text = box->text();
        box->accept();
    });
}

// Answers the next file dialog with path, or cancels it when path is empty.
inline void answerFileDialog(const QString &path)
{
    whenModal<QFileDialog>([path](QFileDialog *dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed as a user would: an absolute name in the file name box.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name)
            qFatal("the file dialog has no file name box");
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
}
