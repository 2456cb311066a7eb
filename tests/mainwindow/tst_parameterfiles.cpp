// SPDX-License-Identifier: Apache-2.0
#include "core/profile.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/parameterfile.h"
#include "windowfixture.h"

#include <QtTest>

#include <QAction>
#include <QFileDialog>
#include <QTemporaryDir>

#include <csignal>

#include <sys/resource.h>

namespace {

void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

QString text(QWidget *window, const char *field)
{
    return child<QLineEdit>(window, field)->text();
}

int unit(QWidget *window, const char *list)
{
    return child<QComboBox>(window, list)->currentIndex();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A path that exists as a regular file but cannot be opened for reading,
// even by root (which ignores file modes); empty if there is none here.
QString unreadableFile(const QString &dir)
{
    const QString own = dir + QStringLiteral("/unreadable.ini");
    writeFile(own, "FREQUENCY=5\n");
    QFile::setPermissions(own, QFileDevice::WriteOwner);
    for (const QString &candidate : {own, QStringLiteral("/proc/sys/vm/drop_caches")}) {
        QFile probe(candidate);
        if (QFileInfo(candidate).isFile() && !probe.open(QIODevice::ReadOnly))
            return candidate;
    }
    return QString();
}

// Makes path a file that exists but cannot be opened for reading: one
// without read permission, or for root (whom file modes do not stop) a link
// to a kernel setting that only takes writes. False if neither works here.
bool makeUnreadable(const QString &path)
{
    QFile::remove(path);
    writeFile(path, "FREQUENCY=5\nFREQUENCY_UNIT=3\n");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    if (!QFile(path).open(QIODevice::ReadOnly))
        return true;
    QFile::remove(path);
    const QString writeOnly = QStringLiteral("/proc/sys/vm/drop_caches");
    return QFileInfo(writeOnly).isFile() && !QFile(writeOnly).open(QIODevice::ReadOnly)
        && QFile::link(writeOnly, path) && !QFile(path).open(QIODevice::ReadOnly);
}

} // namespace

class TestParameterFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void saveChangeLoadRestores();
    void saveAppendsTheSuffix();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void basisKeysOnly();
    void fluxDensityDecidesTransmittedPower();
    void keysReadAsZeroWhenMalformed();
    void unitsOutsideTheLists_data();
    void unitsOutsideTheLists();
    void openFailureKeepsTheValues_data();
    void openFailureKeepsTheValues();
    void saveFailureIsReported();
    void damagedRememberedValuesStillStart_data();
    void damagedRememberedValuesStillStart();
    void unusableRememberedValuesStillStart_data();
    void unusableRememberedValuesStillStart();
    void badParameterFiles_data();
    void badParameterFiles();
    void failedRememberedWriteKeepsThePreviousFile();

private:
    QTemporaryDir dir;
};

void TestParameterFiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QVERIFY(dir.isValid());
}

void TestParameterFiles::init()
{
    QFile::remove(rememberedValuesPath());
}

void TestParameterFiles::saveChangeLoadRestores()
{
    const QString path = dir.filePath(QStringLiteral("roundtrip.ini"));
    MainWindow window;
    child<QComboBox>(&window, "f_unit")->setCurrentIndex(2);
    typeInto(child<QLineEdit>(&window, "f_input"), QStringLiteral("433"));
    child<QComboBox>(&window, "prx_unit")->setCurrentIndex(3);
    child<QComboBox>(&window, "r_unit")->setCurrentIndex(4);
    const QString prx = text(&window, "prx_input");
    const QString r = text(&window, "r_input");

    answerFileDialog(path);
    child<QAction>(&window, "actionSave")->trigger();
    QSettings saved(path, QSettings::IniFormat);
    QCOMPARE(saved.allKeys().size(), 18);
    QCOMPARE(saved.value(QStringLiteral("FREQUENCY")).toDouble(), 433.0);
    QCOMPARE(saved.value(QStringLiteral("RECEIVEDPOWER_UNIT")).toInt(), 3);

    child<QAction>(&window, "actionLoad_Defaults")->trigger();
    QCOMPARE(text(&window, "f_input"), QStringLiteral("1.000"));

    answerFileDialog(path);
    child<QAction>(&window, "actionLoad")->trigger();
    QCOMPARE(text(&window, "f_input"), QStringLiteral("433.000"));
    QCOMPARE(unit(&window, "f_unit"), 2);
    QCOMPARE(unit(&window, "prx_unit"), 3);
    QCOMPARE(unit(&window, "r_unit"), 4);
    QCOMPARE(text(&window, "prx_input"), prx);
    QCOMPARE(text(&window, "r_input"), r);
    // The loaded model is connected.
    typeInto(child<QLineEdit>(&window, "ptx_input"), QStringLiteral("0"));
    QCOMPARE(text(&window, "s_input"), QStringLiteral("0.000"));
}

void TestParameterFiles::saveAppendsTheSuffix()
{
    MainWindow window;
    answerFileDialog(dir.filePath(QStringLiteral("nosuffix")));
    child<QAction>(&window, "actionSave")->trigger();
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("nosuffix.ini"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nosuffix"))));
}

void TestParameterFiles::cancelChangesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("open") << "actionLoad";
    QTest::newRow("save") << "actionSave";
}

void TestParameterFiles::cancelChangesNothing()
{
    QFETCH(QString, action);
    MainWindow window;
    typeInto(child<QLineEdit>(&window, "e_input"), QStringLiteral("3"));
    const QString ptx = text(&window, "ptx_input");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);

    answerFileDialog(QString());
    child<QAction>(&window, qPrintable(action))->trigger();
    QCOMPARE(text(&window, "ptx_input"), ptx);
    QCOMPARE(text(&window, "e_input"), QStringLiteral("3"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
}

void TestParameterFiles::basisKeysOnly()
{
    const QString path = dir.filePath(QStringLiteral("basis.ini"));
    writeFile(path, "[General]\nFREQUENCY=2\nFREQUENCY_UNIT=2\nANTENNAGAINTRANSMITTER=3\n"
                    "ANTENNAGAINTRANSMITTER_UNIT=0\nANTENNAGAINRECEIVER=0\nANTENNAGAINRECEIVER_UNIT=1\n"
                    "DISTANCE=5\nDISTANCE_UNIT=1\nTRANSMITTEDPOWER=30\nTRANSMITTEDPOWER_UNIT=2\n");
    QScopedPointer<Profile> profile(loadParameters(path));
    // S read last as 0 decides P_tx, P_rx, E and H.
    QCOMPARE(profile->powerFluxDensity().value, 0.0);
    QCOMPARE(profile->receivedPower().value, 0.0);
    QCOMPARE(profile->electricFieldStrength().value, 0.0);
    QCOMPARE(profile->magneticFieldStrength().value, 0.0);
    QCOMPARE(profile->transmittedPower().unit, 2u);
    QCOMPARE(profile->transmittedPower().value, -qInf());   // 0 W in dBm
    QCOMPARE(profile->frequency().value, 2.0);
    QCOMPARE(profile->frequency().unit, 2u);
    QCOMPARE(profile->antennaGainReceiver().unit, 1u);
    QCOMPARE(profile->distance().value, 5.0);
}

void TestParameterFiles::fluxDensityDecidesTransmittedPower()
{
    const QString path = dir.filePath(QStringLiteral("disagree.ini"));
    Profile reference;
    QVERIFY(saveParameters(&reference, path));
    {
        QSettings edit(path, QSettings::IniFormat);
        edit.setValue(QStringLiteral("TRANSMITTEDPOWER"), 99.0);
        edit.setValue(QStringLiteral("POWERFLUXDENSITY"), reference.powerFluxDensity().value * 2);
    }
    QScopedPointer<Profile> profile(loadParameters(path));
    QCOMPARE(profile->transmittedPower().value, 40.0);
}

void TestParameterFiles::keysReadAsZeroWhenMalformed()
{
    const QString path = dir.filePath(QStringLiteral("malformed.ini"));
    writeFile(path, "FREQUENCY=abc\nFREQUENCY_UNIT=x\nDISTANCE=7\nDISTANCE_UNIT=1.5\nPOWERFLUXDENSITY=1\n");
    QString error;
    QScopedPointer<Profile> profile(loadParameters(path, &error));
    QCOMPARE(error, QString());
    QCOMPARE(profile->frequency().value, 0.0);
    QCOMPARE(profile->frequency().unit, 0u);
    QCOMPARE(profile->distance().value, 7.0);
    QCOMPARE(profile->distance().unit, 0u);
    QCOMPARE(profile->powerFluxDensity().value, 1.0);
}

void TestParameterFiles::unitsOutsideTheLists_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Converted to the list's first unit as the conversions define the stored index.
    QTest::newRow("frequency index 9 is 1e27 Hz")
        << QByteArray("FREQUENCY=2\nFREQUENCY_UNIT=9\nPOWERFLUXDENSITY=1\n")
        << "f_unit" << "f_input" << "2000000000000000026575110144.000";
    QTest::newRow("transmitted power index 3 is dBuV across 50 ohm")
        << QByteArray("FREQUENCY=1\nFREQUENCY_UNIT=3\nTRANSMITTEDPOWER=137\nTRANSMITTEDPOWER_UNIT=3\n"
                      "DISTANCE=10\nPOWERFLUXDENSITY=7.957747154594767e-04\n")
        << "ptx_unit" << "ptx_input" << "1.000";
    QTest::newRow("gain index 5 keeps its dBi reading")
        << QByteArray("FREQUENCY=1\nFREQUENCY_UNIT=3\nANTENNAGAINTRANSMITTER=10\nANTENNAGAINTRANSMITTER_UNIT=5\n"
                      "DISTANCE=10\nPOWERFLUXDENSITY=1\n")
        << "gt_unit" << "gt_input" << "10.000";
    QTest::newRow("unit beyond 32 bits does not wrap to 3")
        << QByteArray("FREQUENCY=1\nFREQUENCY_UNIT=4294967299\nDISTANCE=10\nPOWERFLUXDENSITY=1\n")
        << "f_unit" << "f_input" << "inf";
    QTest::newRow("negative unit is outside the list")
        << QByteArray("FREQUENCY=1\nFREQUENCY_UNIT=3\nDISTANCE=10\nDISTANCE_UNIT=-1\nPOWERFLUXDENSITY=1\n")
        << "r_unit" << "r_input" << "10.000";
}

void TestParameterFiles::unitsOutsideTheLists()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, list);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    const QString path = dir.filePath(QStringLiteral("outside.ini"));
    writeFile(path, content);
    MainWindow window;
    answerFileDialog(path);
    child<QAction>(&window, "actionLoad")->trigger();
    QCOMPARE(unit(&window, qPrintable(list)), 0);
    QCOMPARE(text(&window, qPrintable(field)), expected);
    // Every list shows a unit it offers.
    for (QComboBox *box : window.findChildren<QComboBox *>())
        QVERIFY2(box->currentIndex() >= 0, qPrintable(box->objectName()));
}

void TestParameterFiles::openFailureKeepsTheValues_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    const QString notIni = dir.filePath(QStringLiteral("binary.ini"));
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes.append(char((i * 7919) % 256));
    writeFile(notIni, "[General\n\x01\x02=\xff\xfe\n" + bytes);
    QTest::newRow("not an INI file") << notIni << "not an INI file";

    const QString unreadable = unreadableFile(dir.path());
    if (!unreadable.isEmpty())
        QTest::newRow("unreadable file") << unreadable << "cannot be read";
}

void TestParameterFiles::openFailureKeepsTheValues()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);

    MainWindow window;
    typeInto(child<QLineEdit>(&window, "e_input"), QStringLiteral("5"));
    const QString ptx = text(&window, "ptx_input");

    QString message;
    answerFileDialog(path);
    QTimer::singleShot(0, [&] { dismissMessageBox(&message); });
    child<QAction>(&window, "actionLoad")->trigger();
    QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(text(&window, "e_input"), QStringLiteral("5"));
    QCOMPARE(text(&window, "ptx_input"), ptx);
}

void TestParameterFiles::saveFailureIsReported()
{
    // A folder in place of the file.
    const QString folder = dir.filePath(QStringLiteral("a-folder.ini"));
    QVERIFY(QDir().mkpath(folder));
    Profile profile;
    QString error;
    QVERIFY(!saveParameters(&profile, folder, &error));
    QVERIFY(!error.isEmpty());

    // Through the window: a folder where nobody, not even root, can create a file.
    if (!QFileInfo(QStringLiteral("/proc/self")).isDir())
        QSKIP("no /proc here");
    const QString target = QStringLiteral("/proc/kestrane-parameters.ini");
    MainWindow window;
    QString message;
    answerFileDialog(target);
    QTimer::singleShot(0, [&] { dismissMessageBox(&message); });
    child<QAction>(&window, "actionSave")->trigger();
    QVERIFY2(message.contains(target), qPrintable(message));
}

void TestParameterFiles::damagedRememberedValuesStillStart_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("frequency");

    QTest::newRow("empty") << QByteArray() << "1.000";
    QByteArray binary;
    for (int i = 0; i < 65536; ++i)
        binary.append(char((i * 2654435761u) >> 24));
    QTest::newRow("binary") << binary << "1.000";
    QTest::newRow("readable part kept") << QByteArray("FREQUENCY=3\nFREQUENCY_UNIT=3\n\x01\x02\xff") << "3.000";
    QByteArray large(50 * 1024 * 1024, 'x');
    large.prepend("FREQUENCY=4\nFREQUENCY_UNIT=3\n");
    QTest::newRow("50 MB") << large << "4.000";
}

void TestParameterFiles::damagedRememberedValuesStillStart()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, frequency);

    QDir().mkpath(QFileInfo(rememberedValuesPath()).path());
    writeFile(rememberedValuesPath(), content);
    {
        MainWindow window;
        QCOMPARE(text(&window, "f_input"), frequency);
    }
    // Rewritten whole at exit.
    QSettings rewritten(rememberedValuesPath(), QSettings::IniFormat);
    QCOMPARE(rewritten.status(), QSettings::NoError);
    QCOMPARE(rewritten.value(QStringLiteral("FREQUENCY")).toString(), QString(frequency).remove(QStringLiteral(".000")));
    QVERIFY(QFileInfo(rememberedValuesPath()).size() < 4096);
}

void TestParameterFiles::unusableRememberedValuesStillStart_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder") << true;
    QTest::newRow("unreadable") << false;
}

void TestParameterFiles::unusableRememberedValuesStillStart()
{
    QFETCH(bool, folder);

    const QString path = rememberedValuesPath();
    QDir().mkpath(QFileInfo(path).path());
    if (folder) {
        QVERIFY(QDir().mkpath(path));
        writeFile(path + QStringLiteral("/kept.txt"), "kept");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Remembered values not stored")));
    } else if (!makeUnreadable(path)) {
        QSKIP("no way to make a file unreadable here");
    }
    {
        MainWindow window;
        QCOMPARE(text(&window, "f_input"), QStringLiteral("1.000"));
        QCOMPARE(unit(&window, "f_unit"), 3);
    }
    if (folder) {
        // The folder in the way is left as it is, with what it holds.
        QVERIFY(QFileInfo(path).isDir());
        QFile kept(path + QStringLiteral("/kept.txt"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("kept"));
        QDir(path).removeRecursively();
    }
    QFile::remove(path);
}

void TestParameterFiles::badParameterFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");     // part of the reason given, empty for none
    QTest::addColumn<double>("frequency");  // the value loaded, if no error

    const QString empty = dir.filePath(QStringLiteral("empty.ini"));
    writeFile(empty, QByteArray());
    QTest::newRow("empty: every key reads as 0") << empty << QString() << 0.0;

    const QString large = dir.filePath(QStringLiteral("large.ini"));
    QByteArray bytes = "FREQUENCY=4\nFREQUENCY_UNIT=3\n";
    bytes.append(50 * 1024 * 1024, 'x');
    writeFile(large, bytes);
    QTest::newRow("50 MB: the keys at its start are read") << large << QString() << 4.0;

    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(folder));
    QTest::newRow("a folder") << folder << QStringLiteral("cannot be read") << 0.0;
}

void TestParameterFiles::badParameterFiles()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    QFETCH(double, frequency);

    QString reason;
    QScopedPointer<Profile> profile(loadParameters(path, &reason));
    QVERIFY(profile);
    if (error.isEmpty()) {
        QCOMPARE(reason, QString());
        QCOMPARE(profile->frequency().value, frequency);
    } else {
        QVERIFY2(reason.contains(error), qPrintable(reason));
        // The initial model, so that the window keeps its values.
        QCOMPARE(profile->frequency().value, Profile().frequency().value);
    }
}

void TestParameterFiles::failedRememberedWriteKeepsThePreviousFile()
{
    // QSettings writes a temporary file and renames it over the old one only
    // once it is complete. A file-size limit makes that write fail, for root
    // too; the limit holds only while the window writes its values.
    const QString folder = QFileInfo(rememberedValuesPath()).path();
    QDir().mkpath(folder);
    const QByteArray previous = "FREQUENCY=6\nFREQUENCY_UNIT=3\n";
    writeFile(rememberedValuesPath(), previous);
    auto *window = new MainWindow;
    typeInto(child<QLineEdit>(window, "f_input"), QStringLiteral("8"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Remembered values not stored")));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    limit.rlim_cur = 64; // less than the eighteen keys need
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    delete window; // writes the remembered values
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    const auto contents = [] {
        QFile file(rememberedValuesPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    };
    QCOMPARE(contents(), previous);
    // No temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Kestrane.ini")});
    // Nor do the values that were not stored turn up later: reading the file
    // again writes nothing into it.
    delete loadParameters(QString());
    QCOMPARE(contents(), previous);
}

QTEST_MAIN(TestParameterFiles)
#include "tst_parameterfiles.moc"
