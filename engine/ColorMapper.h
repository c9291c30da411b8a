#ifndef COLORMAPPER_H
#define COLORMAPPER_H

#include "engine/ZoruvorTypes.h"

#endif // COLORMAPPER_H
