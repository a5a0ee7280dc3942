#pragma once

#include <QtGlobal>

class RandomSource;

// Which of the two offers the main window shows, drawn once per run. The
// full-brand label lies in front as designed, so "Unchanged" shows it too.
class CoBrandChoice
{
public:
    enum class Front { CoBrand, FullBrand, Unchanged };

    explicit CoBrandChoice(RandomSource &random);

    // Draws r, keeps n in intCoBrandRandomNumber() and says which label the
    // main window has to bring to the front.
    Front CoBrand_Randomize();

    // The number last drawn, 1 to 7; 0 before the first draw.
    qint16 intCoBrandRandomNumber() const { return m_intCoBrandRandomNumber; }

    // n = r * 6 + 1 in single precision, rounded to nearest with ties to
    // even: 1 to 7 for 0 <= r < 1.
    static qint16 numberFor(float r);
    // 1, 3, 5: co-brand; 2, 4, 6: full brand; 7: leave the order alone.
    static Front frontFor(qint16 n);

private:
    RandomSource &m_random;
    qint16 m_intCoBrandRandomNumber = 0;
};
