// SPDX-License-Identifier: Apache-2.0
#include "core/valuetext.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestValueText : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void write_data();
    void write();
    void eachPrefixBeginsAtItsLowerEdge_data();
    void eachPrefixBeginsAtItsLowerEdge();
    void everyWrittenPrefixReadsBack_data();
    void everyWrittenPrefixReadsBack();
    void writeIgnoresTheCLocale();
};

void TestValueText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("empty text reads as 0") << QString() << 0.0;
    QTest::newRow("lone minus reads as 0") << "-" << 0.0;
    QTest::newRow("no digit reads as 0") << "kM" << 0.0;
    QTest::newRow("integer") << "12" << 12.0;
    QTest::newRow("decimal comma") << "12,5" << 12.5;
    QTest::newRow("decimal point") << "12.5" << 12.5;
    QTest::newRow("kilo") << "12.5k" << 12500.0;
    QTest::newRow("giga with comma") << "2,5G" << 2.5e9;
    QTest::newRow("lower-case exponent") << "1e3" << 1000.0;
    QTest::newRow("upper-case exponent") << "1E3" << 1000.0;
    QTest::newRow("exponent and prefix") << "1e3k" << 1e6;
    QTest::newRow("1e reads as exa") << "1e" << 1e18;
    QTest::newRow("incomplete exponent is the exa prefix") << "1e-" << 1e18;
    QTest::newRow("incomplete positive exponent") << "1e+" << 1e18;
    QTest::newRow("mega") << "7M" << 7e6;
    QTest::newRow("milli") << "7m" << 0.007;
    QTest::newRow("peta") << "7P" << 7e15;
    QTest::newRow("pico") << "7p" << 7e-12;
    QTest::newRow("zetta") << "1Z" << 1e21;
    QTest::newRow("zepto") << "1z" << 1e-21;
    QTest::newRow("micro sign") << QString::fromUtf8("4\u00B5") << 4e-6;
    QTest::newRow("micro as u") << "4u" << 4e-6;
    QTest::newRow("micro as U") << "4U" << 4e-6;
    QTest::newRow("negative milli") << "-3m" << -0.003;
    QTest::newRow("trailing comma ignored") << "1," << 1.0;
    QTest::newRow("search is not anchored") << "x 42k y" << 42000.0;
    QTest::newRow("only the first number") << "3 4" << 3.0;
    QTest::newRow("Greek mu is no prefix") << QString::fromUtf8("4\u03BC") << 4.0;
    QTest::newRow("yocto") << "5y" << 5e-24;
    QTest::newRow("plus sign is skipped") << "+5" << 5.0;
    QTest::newRow("too large for a double reads as infinity") << "1e309" << qInf();
    QTest::newRow("too large and negative reads as minus infinity") << "-1e999" << -qInf();
    QTest::newRow("too large with a prefix stays infinite") << "1e309k" << qInf();
    QTest::newRow("too small for a double reads as 0") << "1e-999" << 0.0;
}

void TestValueText::read()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(readValue(text), expected);
}

void TestValueText::write_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("zero") << 0.0 << "0.000";
    QTest::newRow("negative zero") << -0.0 << "0.000";
    QTest::newRow("one") << 1.0 << "1.000";
    QTest::newRow("thousand is kilo") << 1000.0 << "1.000k";
    QTest::newRow("just below 1000 rounds up without prefix") << 999.9996 << "1000.000";
    QTest::newRow("just below 1 gets milli") << 0.9999996 << "1000.000m";
    QTest::newRow("half") << 0.5 << "500.000m";
    QTest::newRow("square root of 6") << std::sqrt(6.0) << "2.449";
    QTest::newRow("milli field") << 6.497e-3 << "6.497m";
    QTest::newRow("micro sign") << 1.138e-4 << QString::fromUtf8("113.800\u00B5");
    QTest::newRow("400 pi") << 400 * M_PI << "1.257k";
    QTest::newRow("negative never prefixed") << -30.0 << "-30.000";
    QTest::newRow("negative thousands") << -2000.0 << "-2000.000";
    QTest::newRow("yocto") << 1e-24 << "1.000y";
    QTest::newRow("below yocto") << 5e-25 << "0.000";
    QTest::newRow("zetta") << 5e21 << "5.000Z";
    QTest::newRow("1e24 has no prefix, exact digits") << 1e24 << "999999999999999983222784.000";
    QTest::newRow("round half to even of exact value") << 1.0005 << "1.000";
    QTest::newRow("infinity") << inf << "inf";
    QTest::newRow("minus infinity") << -inf << "-inf";
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "nan";
    // 1063.5 / 1000 is just below 1.0635; 1063.5 · 0.001 would round up.
    QTest::newRow("scaled by division, just below a midpoint") << 1063.5 << "1.063k";
}

void TestValueText::eachPrefixBeginsAtItsLowerEdge_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("expected");
    const struct
    {
        double edge;
        const char *text;
    } edges[] = {
        {1e3, "1.000k"},   {1e6, "1.000M"},   {1e9, "1.000G"},   {1e12, "1.000T"},  {1e15, "1.000P"},
        {1e18, "1.000E"},  {1e21, "1.000Z"},  {1e-3, "1.000m"},  {1e-6, "1.000\u00B5"},
        {1e-9, "1.000n"},  {1e-12, "1.000p"}, {1e-15, "1.000f"}, {1e-18, "1.000a"}, {1e-21, "1.000z"},
        {1e-24, "1.000y"},
    };
    for (const auto &edge : edges) {
        QTest::newRow(qPrintable(QStringLiteral("%1").arg(edge.edge))) << edge.edge << QString::fromUtf8(edge.text);
    }
}

void TestValueText::eachPrefixBeginsAtItsLowerEdge()
{
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(writeValue(number), expected);
}

void TestValueText::write()
{
    QFETCH(double, number);
    QFETCH(QString, expected);
    QCOMPARE(writeValue(number), expected);
}

void TestValueText::everyWrittenPrefixReadsBack_data()
{
    QTest::addColumn<double>("number");
    for (int exponent = -24; exponent < 24; ++exponent) {
        const double number = 1.2345 * std::pow(10.0, exponent);
        QTest::newRow(qPrintable(QStringLiteral("1.2345e%1").arg(exponent))) << number;
    }
}

void TestValueText::everyWrittenPrefixReadsBack()
{
    QFETCH(double, number);
    const QString text = writeValue(number);
    const double back = readValue(text);
    // Three decimals of the scaled number: within half a unit of the last one.
    const QChar last = text.back();
    const double factor = last.isLetter() ? prefixFactor(last) : 1.0;
    QVERIFY2(std::abs(back - number) <= 0.5e-3 * factor * (1 + 1e-9),
             qPrintable(QStringLiteral("%1 -> %2 -> %3").arg(number).arg(text).arg(back)));
}

void TestValueText::writeIgnoresTheCLocale()
{
    const QByteArray previous = setlocale(LC_NUMERIC, nullptr);
    if (!setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("no German locale on this machine");
    const QString text = writeValue(2.5);
    setlocale(LC_NUMERIC, previous.constData());
    QCOMPARE(text, QStringLiteral("2.500"));
}

QTEST_APPLESS_MAIN(TestValueText)
#include "tst_valuetext.moc"
