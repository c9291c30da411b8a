#ifndef TOOLSUPPORT_H
#define TOOLSUPPORT_H

// Shared by the image generators: the program's frame (an offscreen GUI
// application and the resources folder from the command line), a clear
// canvas, and a save that reports what it could not write.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <functional>
#include <initializer_list>

namespace ToolSupport {

// A transparent picture to paint on.
inline QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The format follows the file name's suffix; quality -1 is the writer's
// default.
inline bool save(const QImage &image, const QString &path, int quality = -1)
{
    if (!image.save(path, nullptr, quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Makes the sub-folders of root; false when one could not be made.
inline bool makeFolders(const QDir &root, std::initializer_list<const char *> folders)
{
    bool ok = true;
    for (const char *folder : folders)
        ok &= root.mkpath(QString::fromLatin1(folder));
    return ok;
}

// The generator's main: draw(root) writes the pictures into the resources
// folder named by the one argument and says whether all were written.
// Exit status 0 when they were, 1 when not, 2 for a wrong command line.
inline int run(int argc, char **argv, const std::function<bool(const QDir &)> &draw)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources folder>\n", argv[0]);
        return 2;
    }
    return draw(QDir(QString::fromLocal8Bit(argv[1]))) ? 0 : 1;
}

} // namespace ToolSupport

#endif // TOOLSUPPORT_H
