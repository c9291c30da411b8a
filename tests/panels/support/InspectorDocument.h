#ifndef INSPECTORDOCUMENT_H
#define INSPECTORDOCUMENT_H

#include "engine/ZoruvorModel.h"
#include "tests/support/ChildWidgets.h"

#include <QSize>

// An inspector panel over a model as the main window sets them up: the model
// handed over first, then the document's defaults loaded. The panel is shown
// at size, so that the layout gives the controls their sizes.
template<typename Panel>
struct InspectorDocument
{
    explicit InspectorDocument(const QSize &size)
    {
        panel.setModel(&model);
        model.setViewMode(ZoruvorModel::StandardViewMode);
        model.loadDefaultColorSettings();
        model.loadDefaultGeneratorSettings();
        model.loadDefaultViewSettings();
        model.loadDefaultImageBackground();
        model.loadDefaultZoruvorSize();
        panel.resize(size);
        panel.show();
    }
    InspectorDocument(const InspectorDocument &) = delete;
    InspectorDocument &operator=(const InspectorDocument &) = delete;

    template<typename T>
    T *child(const char *name)
    {
        return ::child<T>(&panel, name);
    }

    ZoruvorModel model;
    Panel panel;
};

#endif // INSPECTORDOCUMENT_H
