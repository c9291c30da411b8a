#ifndef VIEWPARAMETERS_H
#define VIEWPARAMETERS_H

#include "engine/ZoruvorTypes.h"

#include <QPointF>

// The fractal type and framing of a view, for the tests and the benchmarks.

// An integer-exponent Mandelbrot type whose real exponent matches, so a
// switch to the real mode keeps the power.
inline ZoruvorType mandelbrot(int exponent = 2)
{
    ZoruvorType t;
    t.set = ZoruvorType::Mandelbrot;
    t.exponentMode = ZoruvorType::Integer;
    t.integerExponent = exponent;
    t.realExponent = exponent;
    return t;
}

inline Position position(double cx, double cy, double zoom, double angle = 0.0)
{
    Position p;
    p.center = QPointF(cx, cy);
    p.zoom = zoom;
    p.angle = angle;
    return p;
}

#endif // VIEWPARAMETERS_H
