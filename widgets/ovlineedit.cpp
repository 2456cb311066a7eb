// SPDX-License-Identifier: Apache-2.0
#include "ovlineedit.h"

// Turns off the native macOS focus ring for every instance.
OvLineEdit::OvLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
}
