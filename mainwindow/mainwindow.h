// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "widgets/ovmainwindow.h"

class FormulasDialog;
class Profile;
namespace Ui { class MainWindow; }

// The calculator window: joins the form to the calculation model. Every user
// edit of a value becomes a model update; every recomputation the model
// reports rewrites the other fields, never the one being typed in.
class MainWindow : public OvMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Switches the whole program between its light and dark appearance: the
    // application sheet, this window's sheet, and the logo of About windows
    // opened from now on.
    void setDarkAppearance(bool dark);
    bool isDarkAppearance() const { return darkAppearance; }

private slots:
    void updateBasisValueChanged();
    void updatePowerRChanged();
    void updateElectricFieldChanged();
    void updateMagneticFieldChanged();
    void updateFluxChanged();
    void updateUI();

    void on_actionLoad_triggered();
    void on_actionSave_triggered();
    void on_actionLoad_Defaults_triggered();

    void on_f_unit_currentIndexChanged(int index);
    void on_gt_unit_currentIndexChanged(int index);
    void on_gr_unit_currentIndexChanged(int index);
    void on_r_unit_currentIndexChanged(int index);
    void on_ptx_unit_currentIndexChanged(int index);
    void on_prx_unit_currentIndexChanged(int index);
    void on_e_unit_currentIndexChanged(int index);
    void on_h_unit_currentIndexChanged(int index);
    void on_s_unit_currentIndexChanged(int index);

    void on_f_input_textEdited(const QString &text);
    void on_gt_input_textEdited(const QString &text);
    void on_gr_input_textEdited(const QString &text);
    void on_r_input_textEdited(const QString &text);
    void on_ptx_input_textEdited(const QString &text);
    void on_prx_input_textEdited(const QString &text);
    void on_e_input_textEdited(const QString &text);
    void on_h_input_textEdited(const QString &text);
    void on_s_input_textEdited(const QString &text);

    void on_actionShow_Formulas_triggered();
    void on_actionAbout_triggered();
    void on_actionHelp_triggered();

    void onThemeChanged(bool dark);

private:
    // Takes over a new model in place of the current one, which is deleted.
    void takeModel(Profile *model);
    void connectModel();
    // Records whose unit their list does not offer move to the list's first unit.
    void moveUnitsIntoLists();
    void markNearField(const QString &style);

    Ui::MainWindow *form;
    FormulasDialog *formulasDialog;
    Profile *model;
    bool darkAppearance = false;
};
