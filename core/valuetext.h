// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <QChar>
#include <QString>

#include <optional>

// Numbers as the value fields show and accept them: a plain decimal number
// (period or comma, optional exponent) followed by an optional one-letter SI
// prefix. The prefix only scales the number, whatever the unit, decibels too.

// Group 1 is the number, group 2 the prefix letter. The value fields' validator
// is built from this same text, so what can be typed is what can be read.
extern const QString valuePattern;

// The factor of an SI prefix letter; 1 for anything that is not one.
double prefixFactor(QChar prefix);

// A plain number as the files store it and the value pattern's first group
// captures it: C locale, optional exponent, "inf" and "nan" too. One too
// large for a double reads as an infinity of its sign; nothing when the text
// is no number.
std::optional<double> readNumber(const QString &text);

// The first number found in the text, scaled by its prefix; 0 if there is none.
double readValue(const QString &text);

// Three decimals, with the prefix that brings positive numbers into [1, 1000).
QString writeValue(double x);
