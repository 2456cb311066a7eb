// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What assistive technology learns about an OvComboBox. Qt's own combo box
// interface names a box by its current entry on Linux, whatever name the
// program gives it, so that a unit list reads "GHz" and nothing says what it
// is for. This one names the box by its accessible name (or the label whose
// buddy it is) and reports the entry as its value, on every platform; the
// rest is what a combo box offers: its list as child, expanded state, and the
// action that opens and closes the list.
class OvComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit OvComboBoxAccessible(QComboBox *box);

    // For QAccessible::installFactory: this interface for each OvComboBox.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QComboBox *box() const;
};
