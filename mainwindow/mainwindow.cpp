// SPDX-License-Identifier: Apache-2.0
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "formulasdialog.h"
#include "parameterfile.h"

#include "about/ovaboutwindow.h"
#include "core/profile.h"
#include "core/valuetext.h"
#include "widgets/applicationtheme.h"
#include "widgets/stylesheet.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace {

// Shown on r_input while the distance is inside the near field. The mark
// that follows an edit also forces black text.
const char *const nearFieldAfterEdit = "background: #FFFF00; color:black;";
const char *const nearFieldAfterRefresh = "background: #FFFF00;";

void writeRow(QLineEdit *field, const InputType &record)
{
    field->setText(writeValue(record.value));
}

void setUnit(QComboBox *list, const InputType &record)
{
    // An index the list does not offer would select nothing; such records
    // are moved into their list when a model is taken.
    list->setCurrentIndex(int(record.unit));
}

void changeUnit(InputType &record, int index)
{
    const double base = record.toBase();
    record.unit = quint32(index);
    record.fromBase(base);
}

template <typename Kind>
Kind recordFrom(const QComboBox *list, const QLineEdit *field)
{
    return Kind(quint32(list->currentIndex()), readValue(field->text()));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : OvMainWindow(parent)
    , form(new Ui::MainWindow)
    , formulasDialog(nullptr)
    , model(nullptr)
{
    // The window's sheet goes on before its children exist: applied
    // afterwards, it would restyle every widget of the form a second time,
    // a fifth of the start-up. The form leaves the window's sheet alone.
    applyStyleSheet(mainWindowStyleSheetPath(false), this);
    form->setupUi(this);
    formulasDialog = new FormulasDialog(this);
    form->header_widget->hide();
    setWindowTitle(QStringLiteral("Quorvane"));

    model = loadParameters(QString());
    moveUnitsIntoLists();
    updateUI();
    connectModel();

    connect(form->actionSwitch_Theme, &QAction::triggered, this,
            [this] { setDarkAppearance(!darkAppearance); });
}

MainWindow::~MainWindow()
{
    QString error;
    if (!saveParameters(model, QString(), &error))
        qWarning("Remembered values not stored in %s: %s",
                 qPrintable(QDir::toNativeSeparators(rememberedValuesPath())), qPrintable(error));
    delete form;
    delete formulasDialog;
    delete model;
}

void MainWindow::connectModel()
{
    connect(model, SIGNAL(notifyBasisValueChanged()), this, SLOT(updateBasisValueChanged()));
    connect(model, SIGNAL(notifyPowerRChanged()), this, SLOT(updatePowerRChanged()));
    connect(model, SIGNAL(notifyElectricFieldChanged()), this, SLOT(updateElectricFieldChanged()));
    connect(model, SIGNAL(notifyMagneticFieldChanged()), this, SLOT(updateMagneticFieldChanged()));
    connect(model, SIGNAL(notifyFluxChanged()), this, SLOT(updateFluxChanged()));
}

void MainWindow::takeModel(Profile *newModel)
{
    delete model;
    model = newModel;
    moveUnitsIntoLists();
    connectModel();
    updateUI();
}

void MainWindow::moveUnitsIntoLists()
{
    const std::pair<InputType *, QComboBox *> rows[] = {
        {&model->frequency(), form->f_unit},
        {&model->antennaGainTransmitter(), form->gt_unit},
        {&model->antennaGainReceiver(), form->gr_unit},
        {&model->distance(), form->r_unit},
        {&model->transmittedPower(), form->ptx_unit},
        {&model->receivedPower(), form->prx_unit},
        {&model->electricFieldStrength(), form->e_unit},
        {&model->magneticFieldStrength(), form->h_unit},
        {&model->powerFluxDensity(), form->s_unit},
    };
    for (const auto &[record, list] : rows) {
        if (record->unit >= quint32(list->count()))
            changeUnit(*record, 0);
    }
}

void MainWindow::markNearField(const QString &style)
{
    // λ/(2π): inside it the far-field formulas do not hold.
    constexpr double c0 = 299792458.0;
    constexpr double pi = 3.141592653589793;
    const double threshold = c0 / model->frequency().toBase() * 0.5 / pi;
    const QString sheet = threshold > model->distance().toBase() ? style : QString();
    // Re-applying an unchanged sheet would re-polish the field on every keystroke.
    if (form->r_input->styleSheet() != sheet)
        form->r_input->setStyleSheet(sheet);
}

void MainWindow::updateBasisValueChanged()
{
    qDebug("updateBasisValueChanged");
    setUnit(form->s_unit, model->powerFluxDensity());
    setUnit(form->prx_unit, model->receivedPower());
    setUnit(form->e_unit, model->electricFieldStrength());
    setUnit(form->h_unit, model->magneticFieldStrength());
    writeRow(form->prx_input, model->receivedPower());
    writeRow(form->e_input, model->electricFieldStrength());
    writeRow(form->h_input, model->magneticFieldStrength());
    writeRow(form->s_input, model->powerFluxDensity());
    markNearField(QLatin1String(nearFieldAfterEdit));
}

void MainWindow::updatePowerRChanged()
{
    qDebug("updatePowerRChanged");
    setUnit(form->s_unit, model->powerFluxDensity());
    setUnit(form->e_unit, model->electricFieldStrength());
    setUnit(form->h_unit, model->magneticFieldStrength());
    setUnit(form->ptx_unit, model->transmittedPower());
    writeRow(form->ptx_input, model->transmittedPower());
    writeRow(form->e_input, model->electricFieldStrength());
    writeRow(form->h_input, model->magneticFieldStrength());
    writeRow(form->s_input, model->powerFluxDensity());
}

void MainWindow::updateElectricFieldChanged()
{
    qDebug("updateElectricFieldChanged");
    setUnit(form->s_unit, model->powerFluxDensity());
    setUnit(form->prx_unit, model->receivedPower());
    setUnit(form->h_unit, model->magneticFieldStrength());
    setUnit(form->ptx_unit, model->transmittedPower());
    writeRow(form->ptx_input, model->transmittedPower());
    writeRow(form->prx_input, model->receivedPower());
    writeRow(form->h_input, model->magneticFieldStrength());
    writeRow(form->s_input, model->powerFluxDensity());
}

void MainWindow::updateMagneticFieldChanged()
{
    qDebug("updateMagneticFieldChanged");
    setUnit(form->s_unit, model->powerFluxDensity());
    setUnit(form->prx_unit, model->receivedPower());
    setUnit(form->e_unit, model->electricFieldStrength());
    setUnit(form->ptx_unit, model->transmittedPower());
    writeRow(form->ptx_input, model->transmittedPower());
    writeRow(form->prx_input, model->receivedPower());
    writeRow(form->e_input, model->electricFieldStrength());
    writeRow(form->s_input, model->powerFluxDensity());
}

void MainWindow::updateFluxChanged()
{
    qDebug("updateFluxChanged");
    setUnit(form->prx_unit, model->receivedPower());
    setUnit(form->e_unit, model->electricFieldStrength());
    setUnit(form->h_unit, model->magneticFieldStrength());
    setUnit(form->ptx_unit, model->transmittedPower());
    writeRow(form->ptx_input, model->transmittedPower());
    writeRow(form->prx_input, model->receivedPower());
    writeRow(form->e_input, model->electricFieldStrength());
    writeRow(form->h_input, model->magneticFieldStrength());
}

void MainWindow::updateUI()
{
    qDebug("updateUI");
    writeRow(form->f_input, model->frequency());
    writeRow(form->gt_input, model->antennaGainTransmitter());
    writeRow(form->gr_input, model->antennaGainReceiver());
    writeRow(form->r_input, model->distance());
    writeRow(form->ptx_input, model->transmittedPower());
    writeRow(form->prx_input, model->receivedPower());
    writeRow(form->e_input, model->electricFieldStrength());
    writeRow(form->h_input, model->magneticFieldStrength());
    writeRow(form->s_input, model->powerFluxDensity());
    setUnit(form->f_unit, model->frequency());
    setUnit(form->gt_unit, model->antennaGainTransmitter());
    setUnit(form->gr_unit, model->antennaGainReceiver());
    setUnit(form->r_unit, model->distance());
    setUnit(form->ptx_unit, model->transmittedPower());
    setUnit(form->prx_unit, model->receivedPower());
    setUnit(form->e_unit, model->electricFieldStrength());
    setUnit(form->h_unit, model->magneticFieldStrength());
    setUnit(form->s_unit, model->powerFluxDensity());
    // The dark sheets give fields light text, unreadable on yellow: there the
    // mark always brings its black text.
    markNearField(QLatin1String(darkAppearance ? nearFieldAfterEdit : nearFieldAfterRefresh));
}

void MainWindow::on_actionLoad_triggered()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Select a file to open ..."),
                                                      QDir::homePath(), tr("INI File (*.ini)"));
    if (path.isEmpty())
        return;
    QString error;
    Profile *loaded = loadParameters(path, &error);
    if (!error.isEmpty()) {
        // The current values stay: a failed open must not look like a load.
        delete loaded;
        QMessageBox::warning(this, tr("Open"), tr("%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    takeModel(loaded);
}

void MainWindow::on_actionSave_triggered()
{
    QFileDialog dialog(this, tr("Select a file to save ..."),
                       QDir::homePath() + QLatin1String("/FieldStrength"), tr("INI File (*.ini)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix is saved as NAME.ini, and the overwrite
    // question is asked for that name.
    dialog.setDefaultSuffix(QStringLiteral("ini"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty())
        return;
    QString error;
    if (!saveParameters(model, path, &error))
        QMessageBox::warning(this, tr("Save"), tr("%1\n\n%2").arg(QDir::toNativeSeparators(path), error));
}

void MainWindow::on_actionLoad_Defaults_triggered()
{
    takeModel(new Profile);
}

void MainWindow::on_f_unit_currentIndexChanged(int index)
{
    changeUnit(model->frequency(), index);
    updateUI();
}

void MainWindow::on_gt_unit_currentIndexChanged(int index)
{
    changeUnit(model->antennaGainTransmitter(), index);
    updateUI();
}

void MainWindow::on_gr_unit_currentIndexChanged(int index)
{
    changeUnit(model->antennaGainReceiver(), index);
    updateUI();
}

void MainWindow::on_r_unit_currentIndexChanged(int index)
{
    changeUnit(model->distance(), index);
    updateUI();
}

void MainWindow::on_ptx_unit_currentIndexChanged(int index)
{
    changeUnit(model->transmittedPower(), index);
    updateUI();
}

void MainWindow::on_prx_unit_currentIndexChanged(int index)
{
    changeUnit(model->receivedPower(), index);
    updateUI();
}

void MainWindow::on_e_unit_currentIndexChanged(int index)
{
    changeUnit(model->electricFieldStrength(), index);
    updateUI();
}

void MainWindow::on_h_unit_currentIndexChanged(int index)
{
    changeUnit(model->magneticFieldStrength(), index);
    updateUI();
}

void MainWindow::on_s_unit_currentIndexChanged(int index)
{
    changeUnit(model->powerFluxDensity(), index);
    updateUI();
}

// The edit slots read the field itself; the signal's text is the same.
void MainWindow::on_f_input_textEdited(const QString &)
{
    model->setFrequency(recordFrom<Frequency>(form->f_unit, form->f_input));
}

void MainWindow::on_gt_input_textEdited(const QString &)
{
    model->setAntennaGainTransmitter(recordFrom<AntennaGain>(form->gt_unit, form->gt_input));
}

void MainWindow::on_gr_input_textEdited(const QString &)
{
    model->setAntennaGainReceiver(recordFrom<AntennaGain>(form->gr_unit, form->gr_input));
}

void MainWindow::on_r_input_textEdited(const QString &)
{
    model->setDistance(recordFrom<Distance>(form->r_unit, form->r_input));
}

void MainWindow::on_ptx_input_textEdited(const QString &)
{
    model->setTransmittedPower(recordFrom<Power>(form->ptx_unit, form->ptx_input));
}

void MainWindow::on_prx_input_textEdited(const QString &)
{
    model->setReceivedPower(recordFrom<Power>(form->prx_unit, form->prx_input));
}

void MainWindow::on_e_input_textEdited(const QString &)
{
    model->setElectricFieldStrength(recordFrom<ElectricFieldStrength>(form->e_unit, form->e_input));
}

void MainWindow::on_h_input_textEdited(const QString &)
{
    model->setMagneticFieldStrength(recordFrom<MagneticFieldStrength>(form->h_unit, form->h_input));
}

void MainWindow::on_s_input_textEdited(const QString &)
{
    model->setPowerFluxDensity(recordFrom<PowerFluxDensity>(form->s_unit, form->s_input));
}

void MainWindow::on_actionShow_Formulas_triggered()
{
    formulasDialog->show();
}

void MainWindow::on_actionAbout_triggered()
{
    auto *about = new OvAboutWindow(QStringLiteral("Quorvane"),
                                    QStringLiteral("electric and magnetic field strength and power flux density calculation"),
                                    QStringLiteral("2.1.0.0"), QStringLiteral("2018"), QStringLiteral("4XT90"));
    if (darkAppearance)
        QMetaObject::invokeMethod(about, "onThemeChanged", Q_ARG(ApplicationTheme, ApplicationTheme::Dark));
    about->show();
}

void MainWindow::on_actionHelp_triggered()
{
    QDesktopServices::openUrl(QUrl(QStringLiteral(KESTRANE_SITE "/appnote/4xt90"), QUrl::TolerantMode));
}

void MainWindow::onThemeChanged(bool dark)
{
    // A sheet replaced before the window was first polished would leave the
    // panels in the old colour.
    ensurePolished();
    applyStyleSheet(mainWindowStyleSheetPath(dark), this);
}

void MainWindow::setDarkAppearance(bool dark)
{
    applyStyleSheet(applicationStyleSheetPath(dark), qApp);
    onThemeChanged(dark);
    darkAppearance = dark;
}
