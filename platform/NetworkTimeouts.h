#ifndef NETWORKTIMEOUTS_H
#define NETWORKTIMEOUTS_H

#include <QtGlobal>

// The one place for how long the program waits on the network and the
// credential store, and how much it accepts from a reply. Every wait is
// bounded, so a silent server or a hung keyring never freezes a window.
namespace NetworkTimeouts {

// Whether the gallery can be reached: the Accounts page asks with 20 s,
// the upload wizard and the gallery browser with 5 s.
constexpr int AccountsConnectivityMs = 20000;
constexpr int GalleryConnectivityMs = 5000;

// The Accounts page's login check gives its reply 5 s.
constexpr int LoginCheckReplyMs = 5000;
// The upload wizard's requests (login, album list, album creation).
constexpr int WizardReplyMs = 30000;
// The upload itself carries a document and a picture.
constexpr int UploadReplyMs = 120000;
// The gallery browser's category and picture lists.
constexpr int BrowserReplyMs = 30000;
// A thumbnail or a shared document.
constexpr int DownloadReplyMs = 60000;

// One read, write or removal in the credential store.
constexpr int CredentialStoreJobMs = 5000;

// Size caps of what a reply may bring; a larger one counts as failed.
constexpr qint64 MaxXmlReplyBytes = 4 * 1024 * 1024;
constexpr int MaxRecordsPerReply = 10000;
constexpr qint64 MaxThumbnailBytes = 2 * 1024 * 1024;
constexpr qint64 MaxDocumentBytes = 16 * 1024 * 1024;

} // namespace NetworkTimeouts

#endif // NETWORKTIMEOUTS_H
