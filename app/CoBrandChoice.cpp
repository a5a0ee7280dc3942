#include "app/CoBrandChoice.h"

#include "reading/RandomSource.h"

#include <cmath>

CoBrandChoice::CoBrandChoice(RandomSource &random)
    : m_random(random)
{
}

qint16 CoBrandChoice::numberFor(float r)
{
    // Kept in float step by step: the ties at x.5 depend on the product
    // being rounded to single precision before the 1 is added.
    const float scaled = r * 6.0f;
    const float shifted = scaled + 1.0f;
    // nearbyint rounds in the current mode, which is ties-to-even unless
    // someone changed it; nothing in this program does.
    return static_cast<qint16>(std::nearbyint(shifted));
}

CoBrandChoice::Front CoBrandChoice::frontFor(qint16 n)
{
    if (n == 7)
        return Front::Unchanged;
    return n % 2 == 1 ? Front::CoBrand : Front::FullBrand;
}

CoBrandChoice::Front CoBrandChoice::CoBrand_Randomize()
{
    m_intCoBrandRandomNumber = numberFor(m_random.next());
    return frontFor(m_intCoBrandRandomNumber);
}
