// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "widgets/applicationtheme.h"

#include <QObject>

class ThemePreference;

// The light or dark appearance of the whole program. It applies the
// application style sheet and tells every window that follows it which
// appearance is current; each window restyles only itself.
class Appearance : public QObject
{
    Q_OBJECT

public:
    // The program's one appearance, made on first use. It starts light and
    // leaves the desktop alone until followDesktop() is called.
    static Appearance *instance();

    bool isDark() const;
    ApplicationTheme theme() const;

    // Takes the desktop's light or dark preference now and follows its
    // changes from then on.
    void followDesktop();

public slots:
    void setDark(bool dark);
    void toggle();

signals:
    // After the application sheet has changed.
    void darkChanged(bool dark);
    void themeChanged(ApplicationTheme theme);

private:
    explicit Appearance(QObject *parent);

    bool dark = false;
    ThemePreference *desktop = nullptr;
};
