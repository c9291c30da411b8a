/*
 * Stores who is logged in to the gallery and what that user may do, as plain values behind
 * accessor pairs that Qt's property system can also reach by name. The setters emit no signal, so
 * a change is seen only by reading again. The login page creates the object with the wizard as
 * parent, and the location page reads the admin flag when it fills its album list.
 */
#ifndef USEROBJECT_H
#define USEROBJECT_H

#include <QObject>
#include <QString>

// The record of a user logged in to the gallery, as the login reply gives
// it. The login page fills the properties by name from the reply's fields.
class UserObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int userId READ userId WRITE setUserId)
    Q_PROPERTY(QString userName READ userName WRITE setUserName)
    Q_PROPERTY(QString groupName READ groupName WRITE setGroupName)
    Q_PROPERTY(QString userGroupSet READ userGroupSet WRITE setUserGroupSet)
    Q_PROPERTY(bool hasAdminAccess READ hasAdminAccess WRITE setAdminAccess)
    Q_PROPERTY(bool canSendEcards READ canSendEcards WRITE setSendEcards)
    Q_PROPERTY(bool canRatePictures READ canRatePictures WRITE setRatePictures)
    Q_PROPERTY(bool canPostComments READ canPostComments WRITE setPostComments)
    Q_PROPERTY(bool canUploadPictures READ canUploadPictures WRITE setUploadPictures)
    Q_PROPERTY(bool canCreateAlbums READ canCreateAlbums WRITE setCreateAlbums)

public:
    explicit UserObject(QObject *parent = nullptr);
    ~UserObject() override;

    int userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    QString groupName() const { return m_groupName; }
    QString userGroupSet() const { return m_userGroupSet; }
    bool hasAdminAccess() const { return m_hasAdminAccess; }
    bool canSendEcards() const { return m_canSendEcards; }
    bool canRatePictures() const { return m_canRatePictures; }
    bool canPostComments() const { return m_canPostComments; }
    bool canUploadPictures() const { return m_canUploadPictures; }
    bool canCreateAlbums() const { return m_canCreateAlbums; }

    // setProperty() arrives here through the WRITE entries above, by property name and not by
    // setter name: "hasAdminAccess" calls setAdminAccess(), whereas an undeclared name only adds a
    // dynamic property and leaves these members alone.
    void setUserId(int id) { m_userId = id; }
    void setUserName(const QString &name) { m_userName = name; }
    void setGroupName(const QString &name) { m_groupName = name; }
    void setUserGroupSet(const QString &set) { m_userGroupSet = set; }
    void setAdminAccess(bool on) { m_hasAdminAccess = on; }
    void setSendEcards(bool on) { m_canSendEcards = on; }
    void setRatePictures(bool on) { m_canRatePictures = on; }
    void setPostComments(bool on) { m_canPostComments = on; }
    void setUploadPictures(bool on) { m_canUploadPictures = on; }
    void setCreateAlbums(bool on) { m_canCreateAlbums = on; }

private:
    int m_userId = 0;
    QString m_userName;
    QString m_groupName;
    QString m_userGroupSet;
    // Rights start out as false, so one that the reply does not mention stays denied.
    bool m_hasAdminAccess = false;
    bool m_canSendEcards = false;
    bool m_canRatePictures = false;
    bool m_canPostComments = false;
    bool m_canUploadPictures = false;
    bool m_canCreateAlbums = false;
};

#endif // USEROBJECT_H
