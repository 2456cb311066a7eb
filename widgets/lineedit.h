// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "ovlineedit.h"

#include <QRegularExpression>

class QRegularExpressionValidator;

// A value field: admits only numbers with an optional SI prefix (or a
// beginning of one), and selects its whole text when it gains the focus, so
// that the next key typed replaces the value.
class LineEdit : public OvLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget *parent = nullptr);
    ~LineEdit() override;

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QRegularExpression pattern;
    QRegularExpressionValidator *validator;
};
