// SPDX-License-Identifier: Apache-2.0
#include "ovcomboboxaccessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

OvComboBoxAccessible::OvComboBoxAccessible(QComboBox *box)
    : QAccessibleWidget(box, QAccessible::ComboBox)
{
}

QAccessibleInterface *OvComboBoxAccessible::create(const QString &className, QObject *object)
{
    if (className != QLatin1String("OvComboBox"))
        return nullptr;
    auto *box = qobject_cast<QComboBox *>(object);
    return box ? new OvComboBoxAccessible(box) : nullptr;
}

QComboBox *OvComboBoxAccessible::box() const
{
    return static_cast<QComboBox *>(widget());
}

int OvComboBoxAccessible::childCount() const
{
    return box()->isEditable() ? 2 : 1;
}

QAccessibleInterface *OvComboBoxAccessible::child(int index) const
{
    if (index == 0)
        return QAccessible::queryAccessibleInterface(box()->view());
    if (index == 1 && box()->isEditable())
        return QAccessible::queryAccessibleInterface(box()->lineEdit());
    return nullptr;
}

int OvComboBoxAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    if (child->object() == box()->view())
        return 0;
    if (box()->isEditable() && child->object() == box()->lineEdit())
        return 1;
    return -1;
}

QString OvComboBoxAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name: {
        // The widget's accessible name, else its label's text; a box that
        // has neither is still known by what it shows.
        const QString name = QAccessibleWidget::text(t);
        return name.isEmpty() ? box()->currentText() : name;
    }
    case QAccessible::Value:
        return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
    case QAccessible::Accelerator:
        // The key that opens the list.
        return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State OvComboBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = box()->view()->isVisible();
    state.editable = box()->isEditable();
    return state;
}

QStringList OvComboBoxAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void OvComboBoxAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction())
        return;
    if (box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}

QStringList OvComboBoxAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}
