#ifndef JULIATYPE_H
#define JULIATYPE_H

#include "engine/ZoruvorTypes.h"

// A cubic Julia set: differs from a new document's type in set, point and
// exponent, so that a document carrying it is told apart at once.
inline ZoruvorType julia()
{
    ZoruvorType t;
    t.set = ZoruvorType::Julia;
    t.juliaPoint = QPointF(-0.8, 0.156);
    t.integerExponent = 3;
    return t;
}

#endif // JULIATYPE_H
