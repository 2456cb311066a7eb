// SPDX-License-Identifier: Apache-2.0
#include "formulasdialog.h"
#include "ui_formulasdialog.h"

FormulasDialog::FormulasDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui::FormulasDialog)
{
    form->setupUi(this);
    // The images sit at fixed positions, so the window must not grow or
    // shrink around them.
    setFixedSize(size());
}

FormulasDialog::~FormulasDialog()
{
    delete form;
}
