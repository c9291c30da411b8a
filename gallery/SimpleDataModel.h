#ifndef SIMPLEDATAMODEL_H
#define SIMPLEDATAMODEL_H

#include <QAbstractItemModel>
#include <QList>
#include <QStringList>

// A flat model over an ordered list of objects, one row per object. It reads
// what a view shows from the objects' Qt properties "label", "image",
// "loading", "size" and "type", and hears of changes through the objects'
// signals imageChanged(), labelChanged() and loadingChanged(). An appended
// object belongs to the model, which disposes of it (deleteLater) when it
// takes it out; the objects have no Qt parent.
class SimpleDataModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit SimpleDataModel(QObject *parent = nullptr);
    // Releases the list but not the objects; see ListDataModel.
    ~SimpleDataModel() override;

    void appendObject(QObject *object);
    // Takes every object out and disposes of it; always sends the reset.
    void clear();
    // The object of a row, or null for a row outside the model.
    QObject *objectForRow(int row) const;

    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected slots:
    void itemImageChanged();
    void itemLabelChanged();
    void itemLoadingChanged();

private:
    void senderChanged();
    bool isValid(const QModelIndex &index) const;

    QStringList m_headers;
    QList<QObject *> m_objects;
};

#endif // SIMPLEDATAMODEL_H
