#include "reading/ProgramRandom.h"

#include <QDateTime>
#include <QElapsedTimer>

ProgramRandom::ProgramRandom()
{
    seedFromClock();
}

void ProgramRandom::seedFromClock()
{
    // Wall clock for runs started at different moments, plus the monotonic
    // clock's nanoseconds so two seedings within one millisecond still differ.
    QElapsedTimer monotonic;
    monotonic.start();
    const quint64 mixed = quint64(QDateTime::currentMSecsSinceEpoch()) * 1000003ULL ^ quint64(monotonic.nsecsElapsed());
    seed(quint32(mixed ^ (mixed >> 32)));
}

void ProgramRandom::seed(quint32 value)
{
    m_engine.seed(value);
}

float ProgramRandom::next()
{
    return toUnitFloat(quint32(m_engine()));
}

float ProgramRandom::toUnitFloat(quint32 raw)
{
    constexpr float kTwoToMinus24 = 1.0f / 16777216.0f;
    return float(raw >> 8) * kTwoToMinus24;
}
