#ifndef LISTDATAMODEL_H
#define LISTDATAMODEL_H

#include "gallery/SimpleDataModel.h"

// A SimpleDataModel over objects of one class whose objects go with it: its
// destructor clears the model first, so every object is disposed of.
template<typename T>
class ListDataModel : public SimpleDataModel
{
public:
    explicit ListDataModel(QObject *parent = nullptr)
        : SimpleDataModel(parent)
    { }
    ~ListDataModel() override { clear(); }

    T *itemForRow(int row) const { return qobject_cast<T *>(objectForRow(row)); }
};

#endif // LISTDATAMODEL_H
