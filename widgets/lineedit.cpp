// SPDX-License-Identifier: Apache-2.0
#include "lineedit.h"

#include "core/valuetext.h"

#include <QRegularExpressionValidator>
#include <QTimer>

LineEdit::LineEdit(QWidget *parent)
    : OvLineEdit(parent)
    , pattern(valuePattern)
    , validator(new QRegularExpressionValidator(pattern, this))
{
    setValidator(validator);
}

LineEdit::~LineEdit() = default;

void LineEdit::focusInEvent(QFocusEvent *event)
{
    // The base handler still places the caret and repaints; the select-all
    // is deferred until the click or key that gave the focus has been handled,
    // otherwise the click would put the caret back and drop the selection.
    OvLineEdit::focusInEvent(event);
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
