#ifndef OBJECTLOADER_H
#define OBJECTLOADER_H

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QNetworkAccessManager;
class QNetworkReply;

// One gallery picture of the thumbnail grid. It carries the picture's fields
// from the picture-list reply as Qt properties, downloads its thumbnail when
// asked, has it decoded and scaled on Qt's thread pool (ImageProcessor) and
// announces its picture, caption and loading state through change signals.
// A loader is loaded once; it may be destroyed at any time, also while its
// download or its decoding runs.
class ObjectLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant image READ image NOTIFY imageChanged)
    Q_PROPERTY(QString label READ label NOTIFY labelChanged)
    Q_PROPERTY(QString imageId READ imageId WRITE setImageId)
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName)
    Q_PROPERTY(QString owner READ owner WRITE setOwner)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QString keywords READ keywords WRITE setKeywords)
    Q_PROPERTY(int rating READ rating WRITE setRating)
    Q_PROPERTY(QString filepath READ filepath WRITE setFilepath)
    Q_PROPERTY(int imagesize READ imagesize WRITE setImagesize)
    Q_PROPERTY(int totalSize READ totalSize WRITE setTotalSize)
    Q_PROPERTY(QString original READ original WRITE setOriginal)
    Q_PROPERTY(QString originalType READ originalType WRITE setOriginalType)
    Q_PROPERTY(QString urlPrefix READ urlPrefix WRITE setUrlPrefix)
    Q_PROPERTY(int position READ position WRITE setposition)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)

public:
    // url is the thumbnail's address; it never changes.
    explicit ObjectLoader(const QString &url, QObject *parent = nullptr);
    ~ObjectLoader() override;

    // The manager the download goes through, shared by all loaders of a
    // model (not owned). Without one, load() makes its own.
    void setNetworkAccessManager(QNetworkAccessManager *manager);
    QNetworkAccessManager *networkAccessManager() const;

    // Starts the thumbnail download; a second call does nothing.
    void load();

    QString url() const { return m_url; }
    QVariant image() const { return QVariant::fromValue(m_image); }
    QString label() const { return m_label; }
    bool isLoading() const { return m_loading; }

    QString imageId() const { return m_imageId; }
    void setImageId(const QString &value) { m_imageId = value; }
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &value) { m_imageName = value; }
    QString owner() const { return m_owner; }
    void setOwner(const QString &value) { m_owner = value; }
    QString title() const { return m_title; }
    void setTitle(const QString &value) { m_title = value; }
    QString caption() const { return m_caption; }
    void setCaption(const QString &value) { m_caption = value; }
    QString keywords() const { return m_keywords; }
    void setKeywords(const QString &value) { m_keywords = value; }
    int rating() const { return m_rating; }
    void setRating(int value) { m_rating = value; }
    QString filepath() const { return m_filepath; }
    void setFilepath(const QString &value) { m_filepath = value; }
    int imagesize() const { return m_imagesize; }
    void setImagesize(int value) { m_imagesize = value; }
    int totalSize() const { return m_totalSize; }
    void setTotalSize(int value) { m_totalSize = value; }
    QString original() const { return m_original; }
    void setOriginal(const QString &value) { m_original = value; }
    QString originalType() const { return m_originalType; }
    void setOriginalType(const QString &value) { m_originalType = value; }
    QString urlPrefix() const { return m_urlPrefix; }
    void setUrlPrefix(const QString &value) { m_urlPrefix = value; }
    int position() const { return m_position; }
    void setposition(int value) { m_position = value; }

    // The caption before the thumbnail arrives: the address's last part
    // without its extension.
    static QString firstLabel(const QString &url);

signals:
    void imageChanged();
    void labelChanged();
    void loadingChanged();

private slots:
    void onReplyFinished();
    void onImageProcessingFinished();

private:
    void fail(const QString &label);
    void setLabel(const QString &label);
    void setLoading(bool loading);
    void dropReply();

    QImage m_image;
    QString m_label;
    bool m_loading = false;
    QString m_imageId;
    QString m_imageName;
    QString m_owner;
    QString m_title;
    QString m_caption;
    QString m_keywords;
    int m_rating = 0;
    QString m_filepath;
    int m_imagesize = 0;
    int m_totalSize = 0;
    QString m_original;
    QString m_originalType;
    QString m_urlPrefix;
    int m_position = 0;
    const QString m_url;

    QFutureWatcher<QImage> m_watcher;
    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    bool m_started = false;
};

#endif // OBJECTLOADER_H
