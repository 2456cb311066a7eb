// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>

namespace Ui {
class FormulasDialog;
}

// The equations behind the calculation, with a legend of their symbols. A
// fixed-size, modeless window without logic: the main window creates one and
// shows it on request. It follows the program's appearance
// (appearance/appearance.h) with a sheet of its own for each and the formula
// images in the matching ink.
class FormulasDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FormulasDialog(QWidget *parent = nullptr);
    ~FormulasDialog() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followAppearance(bool dark);
    void showFormulas(bool dark);

    Ui::FormulasDialog *form;
    bool imagesShown = false;
};
