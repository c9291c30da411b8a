#ifndef COLOURING_H
#define COLOURING_H

#include "engine/ZoruvorTypes.h"

#endif // COLOURING_H
