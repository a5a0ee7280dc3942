#pragma once

#include "app/ProcessEnd.h"

#include <QList>

// Watches the program end instead of letting the test process die.
class RecordingProcessEnd final : public ProcessEnd
{
public:
    void end(int exitCode) override { exitCodes << exitCode; }
    QList<int> exitCodes;
};
