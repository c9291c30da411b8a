#ifndef ZORUVORUTILS_H
#define ZORUVORUTILS_H

// The namespace ZoruvorUtils: the method factory, the colouring and the
// built-in defaults.
#include "engine/CalculationMethod.h"
#include "engine/ColorMapper.h"
#include "engine/Colouring.h"
#include "engine/ZoruvorDefaults.h"

#endif // ZORUVORUTILS_H
