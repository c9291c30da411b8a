#ifndef ZORUVORMATH_H
#define ZORUVORMATH_H

// The namespace ZoruvorMath: calculation methods and the adaptive sampling.
#include "engine/AdaptiveSampling.h"
#include "engine/CalculationMethod.h"

#endif // ZORUVORMATH_H
