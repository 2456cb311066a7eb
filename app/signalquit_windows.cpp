// SPDX-License-Identifier: Apache-2.0
// Windows ends a windowed program through its windows' messages, which Qt
// turns into a normal close; there are no such signals to catch.
#include "signalquit.h"

SignalQuit::SignalQuit(QObject *parent)
    : QObject(parent)
{
}

SignalQuit::~SignalQuit() = default;

void SignalQuit::quit()
{
}
