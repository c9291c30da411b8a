#ifndef ADAPTIVESAMPLING_H
#define ADAPTIVESAMPLING_H

#include "engine/ZoruvorTypes.h"

#endif // ADAPTIVESAMPLING_H
