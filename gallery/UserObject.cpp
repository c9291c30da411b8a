/*
 * Passes the parent to QObject, which deletes the record along with it.
 */
#include "gallery/UserObject.h"

UserObject::UserObject(QObject *parent)
    : QObject(parent)
{ }

UserObject::~UserObject() = default;
