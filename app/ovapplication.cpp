// SPDX-License-Identifier: Apache-2.0
#include "ovapplication.h"

#include "appearance/stylesheet.h"

#include <QFont>
#include <QFontDatabase>

OvApplication::OvApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    qputenv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
    // Qt::AA_EnableHighDpiScaling is set by main(): Qt only honours it before
    // the application object exists.

    static const char *const fonts[] = {
        ":/Global/Fonts/Tessaline_v3_Bold_02.ttf",
        ":/Global/Fonts/Tessaline_v3_Italic_02.ttf",
        ":/Global/Fonts/Tessaline_v3_Light_02.ttf",
        ":/Global/Fonts/Tessaline_v3_Regular_02.ttf",
        ":/Global/Fonts/TessalineCd_v3_Bold_02.ttf",
        ":/Global/Fonts/TessalineCd_v3_Italic_02.ttf",
        ":/Global/Fonts/TessalineCd_v3_Light_02.ttf",
        ":/Global/Fonts/TessalineCd_v3_Regular_02.ttf",
    };
    // A font that does not register leaves the platform's fallback in place.
    for (const char *font : fonts)
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));

    // The font every widget ends up with under the sheet ("QWidget {
    // font-family: Tessaline; font-size: 12px }"): as the application's own
    // font, the widgets need not each resolve it again.
    QFont font(QStringLiteral("Tessaline"));
    font.setPixelSize(12);
    font.setStyle(QFont::StyleNormal);
    QApplication::setFont(font);

    applyStyleSheet(applicationStyleSheetPath(false), this);
}

OvApplication::~OvApplication() = default;
