/*
 * Supplies fixed starting values for colours, calculation, rendering, fractal type and view
 * position. The functions keep no state; only the position depends on an argument, being chosen by
 * the fractal type.
 */
#include "engine/ZoruvorDefaults.h"

namespace ZoruvorUtils {

ColorSettings defaultColorMapping()
{
    ColorSettings settings;
    settings.mirrored = false;
    settings.reversed = false;
    settings.scale = 0.076;
    settings.offset = 0.0;
    return settings;
}

CalculationSettings defaultGeneratorSettings()
{
    CalculationSettings settings;
    settings.depth = 2.5;
    settings.detail = 0.9;
    return settings;
}

RenderSettings defaultViewSettings()
{
    RenderSettings settings;
    settings.antiAliasing = int(AntiAliasing::Medium);
    settings.renderMode = 1;
    settings.renderFactor = 0.14;
    settings.cameraZoom = 24.0;
    return settings;
}

ZoruvorType defaultZoruvorType()
{
    ZoruvorType type;
    type.set = ZoruvorType::Mandelbrot;
    type.exponentMode = ZoruvorType::Integer;
    type.integerExponent = 2;
    type.juliaPoint = QPointF(0.0, 0.0);
    type.realExponent = 0.0;
    type.formula = ZoruvorMath::Normal;
    return type;
}

// The same type gives the same position, which ZoruvorModel::hasDefaultPosition() relies on when
// it compares the result with the current view.
Position defaultPosition(const ZoruvorType &type)
{
    Position position;
    position.center = QPointF(0.0, 0.0);
    position.zoom = -0.45;
    position.angle = 0.0;
    // Other sets and exponent modes keep the centred framing above.
    if (type.set != ZoruvorType::Mandelbrot || type.exponentMode != ZoruvorType::Integer)
        return position;

    // Integer-exponent Mandelbrot sets whose body lies off the origin.
    struct Framing
    {
        int formula;
        int exponent;
        double x;
        double y;
        double zoom;
    };
    static const Framing framings[] = {
        {ZoruvorMath::Normal, 2, -0.7, 0.0, -0.45},
        {ZoruvorMath::Normal, 4, -0.2, 0.0, -0.45},
        {ZoruvorMath::Conjugate, 2, -0.3, 0.0, -0.6},
        {ZoruvorMath::Absolute, 2, -0.5, -0.5, -0.5},
        {ZoruvorMath::Absolute, 3, -0.15, 0.15, -0.45},
        {ZoruvorMath::AbsoluteImaginary, 2, -0.5, 0.0, -0.5},
        {ZoruvorMath::AbsoluteImaginary, 3, 0.0, 0.15, -0.45},
    };
    // The first row matching both formula and exponent wins. Normal with exponent 2 moves the
    // centre to (-0.7, 0) at zoom -0.45; Normal with exponent 3 has no row and stays at the
    // origin.
    for (const Framing &f : framings) {
        if (f.formula == type.formula && f.exponent == type.integerExponent) {
            position.center = QPointF(f.x, f.y);
            position.zoom = f.zoom;
            break;
        }
    }
    return position;
}

} // namespace ZoruvorUtils
