#ifndef CALCULATIONMETHOD_H
#define CALCULATIONMETHOD_H

#include "engine/ZoruvorTypes.h"

namespace ZoruvorMath {

// The per-point iteration: the sample value of the plane point x + iy
// (0.0 inside the set). Immutable, so worker threads may share one.
class CalculationMethod
{
public:
    virtual ~CalculationMethod() = default;
    virtual double operator()(double x, double y, int maxIterations) const = 0;
};

} // namespace ZoruvorMath

#endif // CALCULATIONMETHOD_H
