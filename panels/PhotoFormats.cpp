/*
 * Fills a fixed preset table once, in the constructor, as two parallel lists that grow together
 * through add(), so one row number picks the label and the size of the same entry. The lookups
 * then translate between sizes and rows by searching the size list from the front. The order of
 * the add() calls therefore matters: row 0 doubles as the answer for an unknown size, and
 * descriptionIndices() finds each heading as the row before its group's first size.
 */
#include "panels/PhotoFormats.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize primaryScreenSize()
{
    // Without a screen the "Screen" row gets the same -1 x -1 as "Custom".
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        return primary->geometry().size();
    return QSize(-1, -1);
}
} // namespace

PhotoFormats::PhotoFormats(QObject *parent)
    : PhotoFormats(primaryScreenSize(), parent)
{ }

PhotoFormats::PhotoFormats(const QSize &screen, QObject *parent)
    : QObject(parent)
{
    // indexForSize() answers 0 for this size, because "Custom" is the first row that has it.
    const QSize none(-1, -1);
    add(tr("Custom"), none);
    add(tr("Screen"), screen);

    add(tr("Web"), none);
    add(tr("320 x 240"), QSize(320, 240));
    add(tr("640 x 480"), QSize(640, 480));
    add(tr("800 x 600"), QSize(800, 600));
    add(tr("1024 x 768"), QSize(1024, 768));
    add(tr("1152 x 864"), QSize(1152, 864));
    add(tr("1280 x 1024"), QSize(1280, 1024));
    add(tr("1600 x 1200"), QSize(1600, 1200));

    add(tr("Film and Video"), none);
    add(tr("720 x 480 (NTSC DV)"), QSize(720, 480));
    add(tr("720 x 486 (NTSC D1)"), QSize(720, 486));
    add(tr("720 x 576 (PAL D1/DV)"), QSize(720, 576));
    add(tr("1280 x 720 (HDV/HDTV 720p)"), QSize(1280, 720));
    add(tr("1440 x 1080 (HDV 1080p)"), QSize(1440, 1080));
    add(tr("1828 x 1332 (Cineon Half)"), QSize(1828, 1332));
    add(tr("1920 x 1080 (HDTV 1080p)"), QSize(1920, 1080));
    add(tr("2048 x 1556 (Film 2K)"), QSize(2048, 1556));
    add(tr("3656 x 2664 (Cineon Full)"), QSize(3656, 2664));
    add(tr("4096 x 3112 (Film 4K)"), QSize(4096, 3112));

    // Print sizes, landscape although the labels name the shorter side first.
    add(tr("Photography"), none);
    add(tr("3½\"×4½\" (9×12cm)"), QSize(1417, 974));
    add(tr("3½\"×5¼\" (9×13cm)"), QSize(1500, 1050));
    add(tr("4\"×5,33\" (10×13cm)"), QSize(1500, 1200));
    // 6 x 300 = 1800 by 4 x 300 = 1200, so 300 pixels an inch, as in the rows below it in this
    // group.
    add(tr("4\"×6\" (10×15cm)"), QSize(1800, 1200));
    add(tr("5\"×7\" (13×18cm)"), QSize(2100, 1500));
    add(tr("5\"×7½\" (13×19cm)"), QSize(2250, 1500));
    add(tr("6\"×8\" (15×20cm)"), QSize(2400, 1800));
    add(tr("8\"×10\" (20×25cm)"), QSize(3000, 2400));
    add(tr("8\"×12\" (20×30cm)"), QSize(3600, 2400));
    add(tr("10\"×12\" (25×30cm)"), QSize(3600, 3000));
    add(tr("12\"×18\" (30×45cm)"), QSize(5400, 3600));

    add(tr("Facebook"), none);
    add(tr("403 x 403 (Timeline Preview)"), QSize(403, 403));
    add(tr("843 x 403 (Highlighted Post)"), QSize(843, 403));
    add(tr("851 x 315 (Cover Photo)"), QSize(851, 315));
    add(tr("960 x 720 (Photo - Lightbox)"), QSize(960, 720));
    add(tr("2048 x 2048 (Photo - Maximum Size)"), QSize(2048, 2048));
}

void PhotoFormats::add(const QString &label, const QSize &size)
{
    // Both lists must grow in the same call, or labels and sizes drift apart.
    m_labels.append(label);
    m_sizes.append(size);
}

QList<int> PhotoFormats::descriptionIndices() const
{
    // Each group's heading is the row before its first size. The search
    // starts after "Screen": a screen of a group's first size would otherwise
    // turn "Custom" into a heading and leave the real heading selectable.
    const int firstGroupRow = 2;
    QList<int> indices;
    for (const QSize &first :
        {QSize(320, 240), QSize(720, 480), QSize(1417, 974), QSize(403, 403)}) {
        // With the table above the sizes are found in rows 3, 11, 22 and 34, which makes the
        // headings 2, 10, 21 and 33. A group's first size changed in the constructor has to change
        // in this list too, or its heading is no longer reported.
        const int row = m_sizes.indexOf(first, firstGroupRow);
        if (row > 0)
            indices.append(row - 1);
    }
    return indices;
}

int PhotoFormats::indexForSize(const QSize &size) const
{
    // The "Screen" row comes before the groups, so on a 1920 x 1080 screen that size gives row 1
    // and not row 17.
    const int row = m_sizes.indexOf(size);
    return row < 0 ? 0 : row;
}

QSize PhotoFormats::sizeForFormat(int row) const
{
    return m_sizes.value(row, QSize(-1, -1));
}
