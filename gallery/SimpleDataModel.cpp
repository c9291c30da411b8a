/*
 * Presents a flat list of objects through Qt's item-model interface. index() puts the object's
 * pointer into the index, and data() reads the object's properties through it at each call, so no
 * values are cached here. Change signals from the objects run through three slots into
 * senderChanged(), which finds the row again and announces it. appendObject() and clear() wrap
 * their list changes in the notifications that attached views rely on.
 */
#include "gallery/SimpleDataModel.h"

namespace {
const char *const Label = "label";
const char *const Image = "image";
const char *const Loading = "loading";
const char *const Size = "size";
const char *const Type = "type";
constexpr int Columns = 3;
} // namespace

SimpleDataModel::SimpleDataModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_headers({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type")})
{ }

SimpleDataModel::~SimpleDataModel() = default;

void SimpleDataModel::appendObject(QObject *object)
{
    if (!object)
        return;
    const int row = m_objects.size();
    // The new row is announced at the current end, before the list grows; a view would otherwise
    // see a row count that does not match its own state.
    beginInsertRows(QModelIndex(), row, row);
    m_objects.append(object);
    endInsertRows();
    // An object may lack some of the signals; it then never changes there.
    const QMetaObject *meta = object->metaObject();
    // The static type is only QObject, so signals are looked up by name; connecting a missing one
    // would log a warning.
    if (meta->indexOfSignal("imageChanged()") >= 0)
        connect(object, SIGNAL(imageChanged()), this, SLOT(itemImageChanged()));
    if (meta->indexOfSignal("labelChanged()") >= 0)
        connect(object, SIGNAL(labelChanged()), this, SLOT(itemLabelChanged()));
    if (meta->indexOfSignal("loadingChanged()") >= 0)
        connect(object, SIGNAL(loadingChanged()), this, SLOT(itemLoadingChanged()));
}

void SimpleDataModel::clear()
{
    // The reset makes views drop their indexes, whose stored pointers would dangle once the
    // objects are deleted.
    beginResetModel();
    while (!m_objects.isEmpty()) {
        QObject *object = m_objects.takeFirst();
        // deleteLater() leaves the object alive until the event loop gets to it, so its signals
        // are cut off here first.
        disconnect(object, nullptr, this, nullptr);
        object->deleteLater();
    }
    endResetModel();
}

QObject *SimpleDataModel::objectForRow(int row) const
{
    if (row < 0 || row >= m_objects.size())
        return nullptr;
    return m_objects.at(row);
}

QModelIndex SimpleDataModel::index(int row, int column, const QModelIndex &) const
{
    // Every column of a row carries the row's object, so that a view of the
    // size and type columns reads the same object.
    if (row >= m_objects.size() || column < 0 || column >= Columns)
        return QModelIndex();
    // A negative row gets a null pointer instead of a list access out of range, and Qt treats the
    // resulting index as invalid.
    return createIndex(row, column, row < 0 ? nullptr : m_objects.at(row));
}

QModelIndex SimpleDataModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int SimpleDataModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children; answering the full count for a valid parent would make a tree view
    // nest the list without end.
    return parent.isValid() ? 0 : m_objects.size();
}

int SimpleDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

bool SimpleDataModel::isValid(const QModelIndex &index) const
{
    // Comparing the model matters because data() casts the internal pointer, which means a QObject
    // only in this model's own indexes.
    return index.row() >= 0 && index.column() >= 0 && index.model() == this;
}

QVariant SimpleDataModel::data(const QModelIndex &index, int role) const
{
    if (!isValid(index))
        return QVariant();
    if (index.column() == 1 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight);
    if (role != Qt::DisplayRole && role != Qt::DecorationRole)
        return QVariant();
    auto *object = static_cast<QObject *>(index.internalPointer());
    if (!object)
        return QVariant();

    switch (index.column()) {
    case 0:
        // An object without a "loading" property yields an invalid variant, which reads as false,
        // so its image is shown.
        if (role == Qt::DecorationRole && !object->property(Loading).toBool())
            return object->property(Image);
        // While loading, the decoration is the label text, which the view
        // draws as no picture.
        return object->property(Label).toString();
    case 1:
        if (role != Qt::DisplayRole)
            return QVariant();
        {
            // An object without a "size" property gives an invalid variant, shown as empty text.
            const QVariant size = object->property(Size);
            return size.isValid() ? size : QVariant(QString());
        }
    case 2:
        if (role != Qt::DisplayRole)
            return QVariant();
        return object->property(Type);
    default:
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
}

QVariant SimpleDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return section == 1 ? int(Qt::AlignRight) : int(Qt::AlignLeft);
    if (role == Qt::DisplayRole) {
        if (section < 0 || section >= m_headers.size())
            return QVariant();
        return m_headers.at(section);
    }
    return QVariant();
}

Qt::ItemFlags SimpleDataModel::flags(const QModelIndex &index) const
{
    if (!isValid(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void SimpleDataModel::itemImageChanged()
{
    senderChanged();
}

void SimpleDataModel::itemLabelChanged()
{
    senderChanged();
}

void SimpleDataModel::itemLoadingChanged()
{
    senderChanged();
}

void SimpleDataModel::senderChanged()
{
    // sender() works here because the slots call this function directly while the signal is being
    // delivered. An object no longer in the list is not found and is ignored. Only column 0 is
    // announced, since label, image and loading state all appear there.
    QObject *object = sender();
    const int row = m_objects.indexOf(object);
    if (row < 0)
        return;
    const QModelIndex changed = createIndex(row, 0, object);
    emit dataChanged(changed, changed);
}
