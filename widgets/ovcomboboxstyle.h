// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QProxyStyle>

// Makes a combo box's list a drop-down list under the box, never a menu laid
// over it with the current entry on top, whatever the platform style prefers.
class OvComboBoxStyle : public QProxyStyle
{
public:
    OvComboBoxStyle();
    ~OvComboBoxStyle() override;

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
                  const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
