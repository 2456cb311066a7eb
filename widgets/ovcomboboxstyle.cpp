// SPDX-License-Identifier: Apache-2.0
#include "ovcomboboxstyle.h"

// No base style: the proxy forwards to the application's style.
OvComboBoxStyle::OvComboBoxStyle() = default;

OvComboBoxStyle::~OvComboBoxStyle() = default;

int OvComboBoxStyle::styleHint(StyleHint hint, const QStyleOption *option,
                               const QWidget *widget, QStyleHintReturn *returnData) const
{
    if (hint == QStyle::SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
