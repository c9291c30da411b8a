// Writes the built-in bookmarks and colour presets in the data-file format:
//   make_builtin_data <output folder>
// gives <output folder>/bookmarks.dat and <output folder>/presets.dat, which
// are checked in under resources/data/ and compiled into the engine.

#include "engine/ZoruvorDocument.h"
#include "engine/ZoruvorSettings.h"
#include "engine/ZoruvorTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <initializer_list>

namespace {

// The exponent arrives as a double for both modes, and `mode` picks the one field that receives
// it. The other exponent field keeps what a fresh Bookmark holds, so a reader has to look at
// exponentMode first.
Bookmark julia(double jx, double jy, int mode, double exponent, int formula, double cx, double cy,
    double zoom, double angle)
{
    Bookmark b;
    b.zoruvorType.set = ZoruvorType::Julia;
    b.zoruvorType.juliaPoint = QPointF(jx, jy);
    b.zoruvorType.exponentMode = mode;
    // An integer mode cuts the fraction off: 2 arrives as 2.0 and is stored as 2, while 2.8 would
    // become 2 without a warning. Fractional exponents therefore need Real, as "Carpet" does with
    // 2.8.
    if (mode == ZoruvorType::Real)
        b.zoruvorType.realExponent = exponent;
    else
        b.zoruvorType.integerExponent = int(exponent);
    b.zoruvorType.formula = formula;
    b.position.center = QPointF(cx, cy);
    b.position.zoom = zoom;
    b.position.angle = angle;
    return b;
}

// Takes no mode, because the exponent is an int and the mode is fixed to Integer. The Julia point
// and the real exponent are left as a fresh Bookmark has them.
Bookmark mandelbrot(int exponent, int formula, double cx, double cy, double zoom, double angle)
{
    Bookmark b;
    b.zoruvorType.set = ZoruvorType::Mandelbrot;
    b.zoruvorType.exponentMode = ZoruvorType::Integer;
    b.zoruvorType.integerExponent = exponent;
    b.zoruvorType.formula = formula;
    b.position.center = QPointF(cx, cy);
    b.position.zoom = zoom;
    b.position.angle = angle;
    return b;
}

// The name is the map key. QMap keeps its keys sorted, so the order of the inserts has no effect
// on the order in which the entries are read back. Inserting a name twice replaces the first
// entry, which shows up as a lower count in main's closing message.
QMap<QString, Bookmark> builtInBookmarks()
{
    // W and R keep the table rows short; they go into the `mode` argument of julia() and decide
    // how the number after them is stored.
    const int W = ZoruvorType::Integer;
    const int R = ZoruvorType::Real;
    QMap<QString, Bookmark> m;
    m.insert("Carpet", julia(0.5, 0.5, R, 2.8, 0, 0.0392390977, -0.04281691106, 1.508463657, 0));
    m.insert("City Map ",
        julia(
            -1.621478399, -0.009959273654, W, 2, 2, -0.01111706955, 0.05510776362, 1.202741724, 0));
    // "Face" and "Galaxy" describe the same set with the same angle and differ just in centre and
    // zoom, so a change to the type values of one should be weighed for the other.
    m.insert("Face", julia(0.5, 0.5, R, 3.1, 3, -0.619789693, -0.003049238086, 0.425, 271.8716216));
    m.insert("Flower",
        julia(0.07022548832, 0.7771620707, R, 9.2, 0, 0.1073327403, 0.5017768677, 4.374539484, 0));
    m.insert("Galaxy",
        julia(0.5, 0.5, R, 3.1, 3, -1.009421496, 0.05529387979, 3.133127984, 271.8716216));
    // "Julia", "Julia 1" and "Julia 2" share formula 1 and step the integer exponent through 2, 3
    // and 4, each with its own Julia point.
    m.insert("Julia",
        julia(0.2401411827, 0.500327161, W, 2, 1, -0.0001246624727, 0.6096206665, 1.793926575, 0));
    m.insert("Julia 1",
        julia(0.3155838981, 0.437443027, W, 3, 1, 0.09654638447, 0.5240932883, 0.9593538009, 0));
    m.insert("Julia 2",
        julia(0.5499283768, 0.5061840741, W, 4, 1, 0.1178828302, 0.4365029007, 0.585981228, 0));
    // Zoom can be negative, here -0.45, and it is stored as given, so code that reads it must not
    // assume a positive factor.
    m.insert("Lake", julia(0.5, 0.5, R, 2.8, 0, 0, 0, -0.45, 0));
    // "Landmark", "Nebula" and "Sequence" are three places in one set, exponent 2 with formula 0;
    // nothing but the position tells them apart.
    m.insert("Landmark", mandelbrot(2, 0, -0.4892452293, 0.6067825001, 2.698049264, 0));
    // Stored as a Julia set with the same type values and angle as "Owl"; the two differ in centre
    // and zoom.
    m.insert("Mandel 1",
        julia(
            0.2812133745, 0.7030529699, W, 3, 3, -0.5797807314, -0.01389297244, 0.0414741135, 90));
    m.insert("Nebula", mandelbrot(2, 0, -0.5321956525, -0.5005333847, 4.425, 0));
    m.insert("Owl",
        julia(0.2812133745, 0.7030529699, W, 3, 3, -0.4871958082, -0.03238464241, 5.118557407, 90));
    m.insert("Sequence", mandelbrot(2, 0, 0.4095072146, 0.3092277932, 3.867121449, 90));
    // Kept to the bit, as the value shipped in earlier data files.
    m.insert("Tunnel",
        julia(0.5, 0.5, R, 2.5, 1, -0x1.20cd930f7a1c2p-2, 0x1.e52e73980813bp-3,
            0x1.a9fd96be4932ap-1, 0x1.dfffffffffffep+6));
    m.insert("Universe",
        julia(0.2784751373, 0.5758490042, W, 2, 0, 0.03840754381, 0.1096513777, 1.534832303, 0));
    return m;
}

using Curve = std::initializer_list<QPointF>;

// Each curve is a list of points for one colour channel, x being the place along the gradient and
// y the level. A Curve merely refers to an array that lives as long as the call, so the points
// have to be copied into the polygons here and the lists must not be kept.
Preset preset(bool mirrored, double scale, Curve red, Curve green, Curve blue)
{
    Preset p;
    p.gradient.red = QPolygonF(QVector<QPointF>(red));
    p.gradient.green = QPolygonF(QVector<QPointF>(green));
    p.gradient.blue = QPolygonF(QVector<QPointF>(blue));
    // The black background, the unreversed direction and the zero offset are the same for every
    // built-in preset. One that needs another value calls for a further parameter.
    p.backgroundColor = QColor(0, 0, 0);
    p.colorMapping.mirrored = mirrored;
    p.colorMapping.reversed = false;
    p.colorMapping.scale = scale;
    p.colorMapping.offset = 0.0;
    return p;
}

// The tables keep to some rules: each curve starts at x = 0 and ends at x = 1, x never steps back,
// and y stays within 0 to 1. Where `mirrored` is false, all three curves also return to level 0 at
// x = 1, so the last colour equals the first.
QMap<QString, Preset> builtInPresets()
{
    using P = QPointF;
    QMap<QString, Preset> m;
    m.insert("Africa",
        preset(true, 0.092, {P(0, 0), P(0.3333, 1), P(1, 1)},
            {P(0, 0), P(0.3333, 0), P(0.6667, 1), P(1, 1)}, {P(0, 0), P(0.6667, 0), P(1, 1)}));
    // These are the curves of "Africa" passed round the channels: its green serves as red, its
    // blue as green and its red as blue.
    m.insert("Arctic",
        preset(true, 0.092, {P(0, 0), P(0.3333, 0), P(0.6667, 1), P(1, 1)},
            {P(0, 0), P(0.6667, 0), P(1, 1)}, {P(0, 0), P(0.3333, 1), P(1, 1)}));
    // The end points are doubled, which gives steps of zero length at x = 0 and x = 1; code that
    // divides by the distance between neighbours has to allow for that. Blue peaks at 0.4962 and
    // the other two at 0.5, so the channels are not exactly equal near the middle.
    m.insert("Black and White",
        preset(false, 0.0758, {P(0, 0), P(0, 0), P(0.5, 1), P(1, 0), P(1, 0)},
            {P(0, 0), P(0, 0), P(0.5, 1), P(1, 0), P(1, 0)},
            {P(0, 0), P(0, 0), P(0.4962, 1), P(1, 0), P(1, 0)}));
    m.insert("Cosmic Green",
        preset(false, 0.074, {P(0, 0), P(0.5992, 1), P(1, 0)}, {P(0, 0), P(0.4029, 1), P(1, 0)},
            {P(0, 0), P(0.499, 1), P(1, 0)}));
    // Blue peaks three times. It meets the green peak near 0.166 for cyan, stands alone at 0.5016,
    // and meets the red peak at 0.8331 for magenta.
    m.insert("Cyan Blue Magenta",
        preset(false, 0.038, {P(0, 0), P(0.6661, 0), P(0.8331, 1), P(1, 0)},
            {P(0, 0), P(0.1669, 1), P(0.3305, 0), P(1, 0)},
            {P(0, 0), P(0.1656, 1), P(0.3333, 0), P(0.5016, 1), P(0.6661, 0), P(0.8331, 1),
                P(1, 0)}));
    m.insert("Daydream",
        preset(true, 0.074, {P(0, 0), P(0.2492, 0), P(0.5, 1), P(1, 1)},
            {P(0, 0), P(0.5016, 0), P(0.7524, 1), P(1, 1)},
            {P(0, 0), P(0.3333, 1), P(0.5016, 1), P(0.7508, 0), P(1, 1)}));
    m.insert("Purple",
        preset(false, 0.074, {P(0, 0), P(0.501, 1), P(1, 0)}, {P(0, 0), P(0.6012, 1), P(1, 0)},
            {P(0, 0), P(0.3988, 1), P(1, 0)}));
    m.insert("Rainbow",
        preset(true, 0.092,
            {P(0, 0), P(0.1427, 1), P(0.2853, 1), P(0.4294, 0), P(0.7133, 0), P(0.8573, 1),
                P(1, 1)},
            {P(0, 0), P(0.1427, 0), P(0.2853, 1), P(0.5706, 1), P(0.7133, 0), P(0.8573, 0),
                P(1, 1)},
            {P(0, 0), P(0.4294, 0), P(0.5706, 1), P(1, 1)}));
    m.insert("Red Green Blue",
        preset(false, 0.038, {P(0, 0), P(0.1656, 1), P(0.3333, 0), P(1, 0)},
            {P(0, 0), P(0.3327, 0), P(0.5009, 1), P(0.6673, 0), P(1, 0)},
            {P(0, 0), P(0.6667, 0), P(0.8344, 1), P(1, 0)}));
    // Red is alone at 0.1656, red and green are both 1 at 0.5009, which gives yellow, and green is
    // alone at 0.8336. Blue stays at 0 throughout.
    m.insert("Red Yellow Green",
        preset(false, 0.038,
            {P(0, 0), P(0.1656, 1), P(0.3333, 0), P(0.5009, 1), P(0.6673, 0.01389), P(1, 0)},
            {P(0, 0), P(0.3327, 0), P(0.5009, 1), P(0.6673, 0), P(0.8336, 1), P(1, 0)},
            {P(0, 0), P(1, 0)}));
    m.insert("Retro 1",
        preset(true, 0.0488,
            {P(0, 0), P(0.1002, 1), P(0.1943, 0), P(0.3006, 1), P(0.3988, 0), P(0.501, 1),
                P(0.6012, 0), P(0.6994, 0.5556), P(0.8016, 0), P(1, 0)},
            {P(0, 0), P(0.1984, 0), P(0.3006, 0.589), P(0.3988, 0), P(0.4969, 1), P(0.5992, 0),
                P(0.6994, 1), P(0.7975, 0), P(0.9018, 1), P(1, 0)},
            {P(0, 0), P(1, 1)}));
    m.insert("Retro 2",
        preset(true, 0.0488, {P(0, 0), P(1, 1)},
            {P(0, 0), P(0.1984, 0), P(0.3006, 0.589), P(0.4008, 0), P(0.4969, 1), P(0.5992, 0),
                P(0.6994, 1), P(0.7975, 0), P(0.9018, 1), P(1, 0)},
            {P(0, 0), P(0.1006, 1), P(0.1997, 0), P(0.3003, 1), P(0.3994, 0), P(0.5, 1),
                P(0.6006, 0), P(0.6997, 0.5), P(0.8003, 0), P(1, 0)}));
    m.insert("Retro 3",
        preset(true, 0.0488,
            {P(0, 0), P(0.1984, 0), P(0.2965, 0.4861), P(0.3967, 0), P(0.501, 1), P(0.5951, 0),
                P(0.7035, 1), P(0.7996, 0), P(0.8978, 1), P(1, 0)},
            {P(0, 0), P(1, 0.6986)},
            {P(0, 0), P(0.1006, 1), P(0.1997, 0), P(0.3003, 1), P(0.3994, 0), P(0.5, 1),
                P(0.6006, 0), P(0.6997, 0.5), P(0.8003, 0), P(1, 0)}));
    m.insert("Santa Fe",
        preset(true, 0.056, {P(0, 0), P(0.2492, 0), P(0.499, 0), P(0.7485, 1), P(1, 1)},
            {P(0, 0), P(0.4969, 1), P(0.7524, 1), P(1, 1)},
            {P(0, 0), P(0.3333, 1), P(0.499, 0), P(0.7508, 0), P(1, 1)}));
    m.insert("Sepia",
        preset(false, 0.074, {P(0, 0), P(0.3967, 1), P(1, 0)}, {P(0, 0), P(0.501, 1), P(1, 0)},
            {P(0, 0), P(0.5992, 1), P(1, 0)}));
    // In the three "Spiralum" presets all channels fall to 0 at x = 0.5 as well as at the ends, so
    // black divides the gradient into two bands.
    m.insert("Spiralum 1",
        preset(false, 0.056, {P(0, 0), P(0.1667, 1), P(0.5, 0), P(0.8333, 1), P(1, 0)},
            {P(0, 0), P(0.25, 1), P(0.5, 0), P(0.6667, 1), P(1, 0)},
            {P(0, 0), P(0.3333, 1), P(0.5, 0), P(0.75, 1), P(1, 0)}));
    m.insert("Spiralum 2",
        preset(false, 0.056, {P(0, 0), P(0.2507, 1), P(0.5, 0), P(0.6657, 1), P(1, 0)},
            {P(0, 0), P(0.3329, 1), P(0.5, 0), P(0.7493, 1), P(1, 0)},
            {P(0, 0), P(0.1677, 1), P(0.5, 0), P(0.8484, 1), P(1, 0)}));
    m.insert("Spiralum 3",
        preset(false, 0.056, {P(0, 0), P(0.244, 1), P(0.5, 0), P(0.6648, 1), P(1, 0)},
            {P(0, 0), P(0.1655, 1), P(0.5, 0), P(0.8331, 1), P(1, 0)},
            {P(0, 0), P(0.3333, 1), P(0.5, 0), P(0.75, 1), P(1, 0)}));
    return m;
}

// Reports a failure on stderr together with the path, so main has just the exit code left to
// choose.
bool writeFile(const QString &path, const QByteArray &data)
{
    QString error;
    if (!ZoruvorDocument::writeFileWhole(path, data, &error)) {
        QTextStream(stderr) << path << ": " << error << '\n';
        return false;
    }
    return true;
}

} // namespace

// Exit codes: 2 for a wrong number of arguments, 1 when the folder or a file cannot be written, 0
// when both files are done.
int main(int argc, char **argv)
{
    // arguments() reads from the application object, so this must exist before the next line. The
    // list includes the program name, hence the test for 2 rather than 1.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_builtin_data <output folder>\n";
        return 2;
    }
    const QDir out(args.at(1));
    // mkpath() also creates missing parent folders. If the path names an ordinary file, exists()
    // is false for a QDir and mkpath() fails, which ends in exit code 1.
    if (!out.exists() && !QDir().mkpath(out.absolutePath())) {
        QTextStream(stderr) << out.absolutePath() << ": cannot create the folder\n";
        return 1;
    }
    const QMap<QString, Bookmark> bookmarks = builtInBookmarks();
    const QMap<QString, Preset> presets = builtInPresets();
    // The || stops at the first failure: if the bookmarks fail, the presets are not tried, and if
    // the presets fail, the new bookmarks file is already in place.
    if (!writeFile(out.filePath("bookmarks.dat"), ZoruvorSettings::bookmarkFileData(bookmarks))
        || !writeFile(out.filePath("presets.dat"), ZoruvorSettings::presetFileData(presets)))
        return 1;
    QTextStream(stdout) << bookmarks.size() << " bookmarks, " << presets.size()
                        << " presets written to " << out.absolutePath() << '\n';
    return 0;
}
