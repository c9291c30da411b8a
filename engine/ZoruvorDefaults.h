#ifndef ZORUVORDEFAULTS_H
#define ZORUVORDEFAULTS_H

#include "engine/ZoruvorTypes.h"

#endif // ZORUVORDEFAULTS_H
