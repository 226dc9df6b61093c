#pragma once

#include <QString>
#include <QUrl>

namespace pinvara {

// An address that can go into a "mailto:" link: not empty, not the "-" of an unset field, and
// free of control characters and "?" (which would start the link's header part and let a stored
// address add headers of its own).
bool is_usable_mail_address(const QString& address);

// "mailto:" + address + "?subject=" + subject + "&body=" + body, every part percent-encoded.
// The address may be empty (the user picks the recipient). Invalid QUrl when the address is not
// usable. Line breaks of the body are sent as CR LF, as mail links expect.
QUrl mail_link(const QString& address, const QString& subject = QString(), const QString& body = QString());

// A page of the program's web site: the site address of the settings + the page.
QUrl site_page(const QString& page);

// Opens a link with the desktop's handler (browser, mail program); logs what it opened and
// returns false when the desktop refused it.
bool open_link(const QUrl& url);

} // namespace pinvara
