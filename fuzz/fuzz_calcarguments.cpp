// SPDX-License-Identifier: Apache-2.0
// kestrane-calc's command line: the arguments are the input split at zero
// bytes. Reading must return; an error names the argument it is about;
// what is accepted holds at most one result and never P_tx beside it, and
// a valid duty factor. A calculation that reads no file and sweeps a few
// points is run: its status is 0 or 2, and JSON output is one valid object
// whatever numbers came out (infinities and NaN too).

#include "calc/commandline.h"
#include "calc/options.h"

#include <QBuffer>
#include <QJsonDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void failed(const char *what, const QStringList &arguments)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(arguments.join(QLatin1String(" | "))));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 1 << 12)
        return 0;
    const QStringList arguments =
        QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)).split(QChar(0));

    const std::variant<Options, UsageError> read = readArguments(arguments);
    if (const auto *error = std::get_if<UsageError>(&read)) {
        const bool named = std::any_of(arguments.begin(), arguments.end(), [error](const QString &a) {
            return error->argument == a || error->argument.startsWith(a + QLatin1Char(' '));
        });
        if (!named || error->reason.isEmpty())
            failed("an error that names no argument", arguments);
        return 0;
    }
    const Options &options = std::get<Options>(read);
    int results = 0;
    for (const QuantityDescription &quantity : quantities())
        results += !isBasis(quantity.quantity) && options.values[std::size_t(quantity.quantity)];
    if (results > 1 || (results == 1 && options.values[std::size_t(Quantity::TransmittedPower)]))
        failed("P_tx given twice over", arguments);
    if (!Exposure::isValidDutyFactor(options.conditions.dutyFactor))
        failed("a duty factor out of range", arguments);

    if (options.action != Action::Calculate || options.start == Start::File
        || (options.sweep && options.sweep->count > 64))
        return 0;
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    const int status = runCommandLine(arguments, out, err);
    if (status != 0 && status != 2)
        failed("an unexpected exit status", arguments);
    if (status == 0 && options.outputFormat() == OutputFormat::Json) {
        QJsonParseError error;
        if (!QJsonDocument::fromJson(out.data(), &error).isObject())
            failed(qPrintable(QStringLiteral("JSON that does not parse (%1)").arg(error.errorString())), arguments);
    }
    return 0;
}
