#ifndef CHILDWIDGETS_H
#define CHILDWIDGETS_H

#include <QLatin1String>
#include <QObject>
#include <QtGlobal>

// The child of root with the object name the form gives it. A test cannot go
// on without it, so a missing one ends the test program with its name.
template<typename T>
T *child(const QObject *root, const char *name)
{
    T *found = root->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

#endif // CHILDWIDGETS_H
