// SPDX-License-Identifier: Apache-2.0
#include "formulasdialog.h"
#include "ui_formulasdialog.h"

#include "appearance/appearance.h"
#include "appearance/stylesheet.h"

#include <QPixmap>

namespace {

// Which label shows which formula. The light appearance's images lie in
// :/Images/Resources, the dark one's, under the same names, in its "dark"
// folder (both made by scripts/make-formulas).
struct FormulaImage
{
    QLabel *Ui::FormulasDialog::*label;
    const char *file;
};

const FormulaImage formulaImages[] = {
    {&Ui::FormulasDialog::label_7, "f1.png"},  {&Ui::FormulasDialog::label_8, "f2.png"},
    {&Ui::FormulasDialog::label_14, "f3.png"}, {&Ui::FormulasDialog::label_19, "f4.png"},
    {&Ui::FormulasDialog::label_15, "f5.png"}, {&Ui::FormulasDialog::label_18, "f6.png"},
    {&Ui::FormulasDialog::label_17, "f7.png"}, {&Ui::FormulasDialog::label_16, "f8.png"},
    {&Ui::FormulasDialog::label_13, "f9.png"}, {&Ui::FormulasDialog::label_20, "f10.png"},
};

} // namespace

FormulasDialog::FormulasDialog(QWidget *parent)
    : QDialog(parent)
    , form(new Ui::FormulasDialog)
{
    Appearance *appearance = Appearance::instance();
    const bool dark = appearance->isDark();
    // The dialog's own sheet, which wins over the window's and the
    // application's, goes on before its children exist, as the main window's
    // does: replaced before the first polish it would leave them in the
    // colours of the first.
    applyStyleSheet(formulasStyleSheetPath(dark), this);
    form->setupUi(this);
    // The images are decoded when the dialog is first shown: it is rarely
    // opened, and they are a sizeable part of the program's start.
    // The images sit at fixed positions, so the window must not grow or
    // shrink around them.
    setFixedSize(size());

    connect(appearance, &Appearance::darkChanged, this, &FormulasDialog::followAppearance);
}

FormulasDialog::~FormulasDialog()
{
    delete form;
}

void FormulasDialog::followAppearance(bool dark)
{
    ensurePolished();
    applyStyleSheet(formulasStyleSheetPath(dark), this);
    if (imagesShown)
        showFormulas(dark);
}

void FormulasDialog::showEvent(QShowEvent *event)
{
    if (!imagesShown)
        showFormulas(Appearance::instance()->isDark());
    QDialog::showEvent(event);
}

void FormulasDialog::showFormulas(bool dark)
{
    const QString folder =
        dark ? QStringLiteral(":/Images/Resources/dark/") : QStringLiteral(":/Images/Resources/");
    for (const FormulaImage &image : formulaImages)
        (form->*image.label)->setPixmap(QPixmap(folder + QLatin1String(image.file)));
    imagesShown = true;
}
