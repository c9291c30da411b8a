#ifndef INSPECTORSCONTAINER_H
#define INSPECTORSCONTAINER_H

#include <QTabWidget>

class ColorInspector;
class ImageInspector;
class ParameterInspector;
class ZoruvorModel;

// The tab widget of a document window's "Properties" dock: the Parameters,
// Color and Image inspector panels, each page given the common indented,
// underlined-heading look, and the window's model handed to all three.
class InspectorsContainer : public QTabWidget
{
public:
    explicit InspectorsContainer(QWidget *parent = nullptr);
    ~InspectorsContainer() override;

    // Rearranges a top-to-bottom page layout (see the .cpp) and adds the
    // page as a tab titled with its window title.
    void addPage(QWidget *page);
    // Hands the model to the Parameters, Color and Image panels, in this
    // order; the panels then reload from the model's change signals.
    void setModel(ZoruvorModel *model);

    QSize sizeHint() const override;

    ParameterInspector *parameterPage() const { return m_parameterInspector; }
    ColorInspector *colorPage() const { return m_colorInspector; }
    ImageInspector *imagePage() const { return m_imageInspector; }

private:
    // Children of the container.
    ParameterInspector *m_parameterInspector = nullptr;
    ColorInspector *m_colorInspector = nullptr;
    ImageInspector *m_imageInspector = nullptr;
};

#endif // INSPECTORSCONTAINER_H
