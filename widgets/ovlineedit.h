// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QLineEdit>

// The kit's line edit: a plain QLineEdit without the macOS focus ring, which
// the style sheets' focus border replaces.
class OvLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit OvLineEdit(QWidget *parent = nullptr);
};
