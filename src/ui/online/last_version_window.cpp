/*
 * Builds the newer-version dialog: a wrapped message, then a grid that pairs captions with the
 * latest version in bold and the running version. A free-update note and the ignore and download
 * buttons follow. Both versions are shown through display_version. Ignore rejects the dialog.
 * Download first shows a critical warning, then opens the address that download_address gives for
 * the stored URL, then accepts. The URL passed in is kept in download_ until that button is
 * pressed.
 */
#include "ui/online/last_version_window.h"

#include "core/language.h"
#include "online/version_document.h"
#include "online/version_number.h"
#include "ui/main/icons.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinvara {

LastVersionWindow::LastVersionWindow(const QString& latest, const QString& running, const QUrl& download,
                                     QWidget* parent)
    : QDialog(parent), download_(download)
{
    setObjectName(QStringLiteral("frm_lastversion"));
    // The dialog frees itself when it closes, whether ignored or accepted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lang(QStringLiteral("frm_update")));
    setWindowIcon(program_icon(QStringLiteral("update.ico")));

    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(lang(QStringLiteral("msg_update")), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* versions = new QGridLayout;
    versions->addWidget(new QLabel(lang(QStringLiteral("vers_ultima")), this), 0, 0);
    auto* newest = new QLabel(
        QStringLiteral("<b>") + display_version(latest).toHtmlEscaped() + QStringLiteral("</b>"), this);
    newest->setObjectName(QStringLiteral("lb_vers_ultima"));
    versions->addWidget(newest, 0, 1);
    versions->addWidget(new QLabel(lang(QStringLiteral("vers_curenta")), this), 1, 0);
    auto* current = new QLabel(display_version(running), this);
    current->setObjectName(QStringLiteral("lb_vers_curenta"));
    versions->addWidget(current, 1, 1);
    layout->addLayout(versions);
    auto* free = new QLabel(lang(QStringLiteral("lastversion_freeupd")), this);
    free->setWordWrap(true);
    layout->addWidget(free);

    auto* ignore = new QPushButton(lang(QStringLiteral("lastversion_ignore")), this);
    ignore->setObjectName(QStringLiteral("lastversion_ignore"));
    auto* get = new QPushButton(program_icon(QStringLiteral("update.ico")),
                                lang(QStringLiteral("lastversion_download")), this);
    get->setObjectName(QStringLiteral("lastversion_download"));
    // Default button: Enter downloads, while ignoring needs a click.
    get->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ignore);
    buttons->addWidget(get);
    layout->addLayout(buttons);
    connect(ignore, &QPushButton::clicked, this, &QDialog::reject);
    connect(get, &QPushButton::clicked, this, &LastVersionWindow::download);
}

void LastVersionWindow::download()
{
    // The warning comes before the link opens and before the dialog closes.
    MessageBox::critical(this, lang(QStringLiteral("msg_warning_update")));
    // The document names where to download; only a web page of the site itself is opened.
    open_link(download_address(download_, site_page(QString())));
    // Accepted last; the close then frees the dialog.
    accept();
}

} // namespace pinvara
