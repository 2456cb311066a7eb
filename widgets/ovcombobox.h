// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QComboBox>

// A unit list whose list always drops down directly below the box, at least
// as wide as the box, even near the bottom edge of the screen. The list is a
// plain QListView so that the style sheets' item rules reach its rows.
class OvComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit OvComboBox(QWidget *parent = nullptr);
    ~OvComboBox() override;

    void showPopup() override;
};
