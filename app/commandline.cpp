// SPDX-License-Identifier: Apache-2.0
#include "commandline.h"

#include "core/product.h"

#include <QFile>

#include <cstring>

namespace {

// Qt's own options that take a value (QGuiApplication, QApplication), as
// "-option value" or "-option=value"; the others stand alone.
const char *const qtOptionsWithValue[] = {
    "-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-qwindowgeometry",
    "-qwindowtitle", "-qwindowicon", "-display", "-geometry", "-style", "-stylesheet",
    "-session", "-title", "-name", "-qmljsdebugger", "-font", "-fn", "-background", "-bg",
    "-foreground", "-fg", "-button", "-btn", "-im", "-inputstyle", "-cmap", "-visual", "-ncols",
};
const char *const qtFlags[] = {
    "-reverse", "-widgetcount", "-nograb", "-dograb", "-sync", "-testability",
};

bool isQtOption(const char *argument, bool *takesValue)
{
    for (const char *option : qtOptionsWithValue) {
        const std::size_t length = std::strlen(option);
        if (std::strncmp(argument, option, length) == 0) {
            if (argument[length] == '\0') {
                *takesValue = true;
                return true;
            }
            if (argument[length] == '=') {
                *takesValue = false;
                return true;
            }
        }
    }
    for (const char *flag : qtFlags) {
        if (std::strcmp(argument, flag) == 0) {
            *takesValue = false;
            return true;
        }
    }
    return false;
}

} // namespace

CommandLine readCommandLine(int argc, const char *const *argv)
{
    CommandLine line;
    const auto fail = [&line](const QString &error) {
        line.action = CommandLine::Action::Error;
        line.error = error;
        return line;
    };
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        const QString text = QFile::decodeName(argument);
        if (!optionsEnded && argument[0] == '-' && argument[1] != '\0') {
            if (std::strcmp(argument, "--") == 0) {
                optionsEnded = true;
                continue;
            }
            if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0)
                return CommandLine{CommandLine::Action::Help, QString(), QString()};
            if (std::strcmp(argument, "--version") == 0 || std::strcmp(argument, "-v") == 0)
                return CommandLine{CommandLine::Action::Version, QString(), QString()};
            bool takesValue = false;
            if (isQtOption(argument, &takesValue)) {
                if (takesValue && ++i >= argc)
                    return fail(QStringLiteral("%1: needs a value").arg(text));
                continue;
            }
            return fail(QStringLiteral("%1: unknown option").arg(text));
        }
        if (!line.file.isEmpty())
            return fail(QStringLiteral("%1: only one parameter file can be opened").arg(text));
        line.file = text;
    }
    return line;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: kestrane [OPTION] [FILE.ini]\n"
        "The %1 calculator of field strength and power flux density in the far\n"
        "field of a transmitting antenna. FILE.ini, a parameter set saved with\n"
        "File > Save, is opened at start.\n"
        "\n"
        "  -h, --help      show this help and exit\n"
        "  -v, --version   show the version and exit\n"
        "\n"
        "Qt's own options (-platform, -style, ...) are understood as well.\n"
        "For calculations in scripts, see kestrane-calc --help.\n")
        .arg(QLatin1String(Product::name));
}

QString versionText()
{
    return QStringLiteral("kestrane (%1) %2\n").arg(QLatin1String(Product::name), QLatin1String(Product::version));
}
