#ifndef ZORUVORTYPEVALUES_H
#define ZORUVORTYPEVALUES_H

#include "engine/ZoruvorTypes.h"

#include <QPointF>

// A fractal type with every field given, for the tests and the benchmarks.
inline ZoruvorType makeType(int set, int mode, int integerExponent, double realExponent,
    int formula, QPointF juliaPoint = QPointF())
{
    ZoruvorType t;
    t.set = set;
    t.exponentMode = mode;
    t.integerExponent = integerExponent;
    t.realExponent = realExponent;
    t.formula = formula;
    t.juliaPoint = juliaPoint;
    return t;
}

#endif // ZORUVORTYPEVALUES_H
