#ifndef ZORUVORDEFAULTS_H
#define ZORUVORDEFAULTS_H

#include "engine/ZoruvorTypes.h"

// Built-in defaults, used when nothing is stored and by the panels' Restore.
namespace ZoruvorUtils {

ColorSettings defaultColorMapping();
CalculationSettings defaultGeneratorSettings();
RenderSettings defaultViewSettings();
// The fractal type a new document begins with: the Mandelbrot set of z^2 + C.
ZoruvorType defaultZoruvorType();
// The framing of a fresh view of the given type.
Position defaultPosition(const ZoruvorType &type);

} // namespace ZoruvorUtils

#endif // ZORUVORDEFAULTS_H
