// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QDialog>

namespace Ui {
class FormulasDialog;
}

// The equations behind the calculation, with a legend of their symbols. A
// fixed-size, modeless window without logic: the main window creates one and
// shows it on request.
class FormulasDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FormulasDialog(QWidget *parent = nullptr);
    ~FormulasDialog() override;

private:
    Ui::FormulasDialog *form;
};
