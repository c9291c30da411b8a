#ifndef SAMEBITS_H
#define SAMEBITS_H

#include <cmath>
#include <cstring>

// Same bits, or both not a number: faster paths must give exactly the plain
// path's results.
inline bool identical(double a, double b)
{
    if (std::isnan(a) && std::isnan(b))
        return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

#endif // SAMEBITS_H
