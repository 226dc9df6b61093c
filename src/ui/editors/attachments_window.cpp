/*
 * A dialog listing the files in one ContactAttachmentFolder with their sizes, where the user
 * copies files in (button, context menu or drag and drop) or deletes the selected one. Each change
 * goes straight to the folder and is followed by refill, which rebuilds the tree from the folder's
 * own listing, so the view keeps nothing of its own beyond the selection. Each real row carries
 * its file name in column 0's user data. The placeholder row shown for an empty folder carries
 * none, and deleteSelected relies on that difference.
 */
#include "ui/editors/attachments_window.h"

#include "core/language.h"
#include "ui/editors/contact_attachment_folder.h"
#include "ui/main/file_dialog.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// Only URLs naming local files count, so a drag of web links or other data gives an empty list,
// which both drag handlers treat as nothing to accept.
QStringList local_files(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}
} // namespace

AttachmentsWindow::AttachmentsWindow(ContactAttachmentFolder& folder, QWidget* parent)
    : QDialog(parent), folder_(folder)
{
    setObjectName(QStringLiteral("frm_atach_files"));
    setWindowTitle(lang(QStringLiteral("titlu_ataseaza_fis")));
    setAcceptDrops(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("gr_fisiere"));
    list_->setAccessibleName(lang(QStringLiteral("acc_fisiere_atasate")));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({lang(QStringLiteral("titlu_fisier")), lang(QStringLiteral("titlu_size"))});
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QTreeWidget::customContextMenuRequested, this, &AttachmentsWindow::showMenu);

    auto* attach = new QPushButton(lang(QStringLiteral("at_atach_file")), this);
    attach->setObjectName(QStringLiteral("bt_ataseaza"));
    auto* remove = new QPushButton(lang(QStringLiteral("at_del_file")), this);
    remove->setObjectName(QStringLiteral("bt_sterge_fisier"));
    auto* save = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save->setObjectName(QStringLiteral("bt_salveaza"));
    save->setDefault(true);
    // The button and the context menu's attach entry take the same path: the paths chosen in the
    // file dialog go to attachFiles, which copies each one and refreshes once.
    connect(attach, &QPushButton::clicked, this,
            [this] { attachFiles(FileDialog::openFileNames(this, QString())); });
    connect(remove, &QPushButton::clicked, this, &AttachmentsWindow::deleteSelected);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(attach);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(460, 300);
    refill();
}

void AttachmentsWindow::attachFiles(const QStringList& paths)
{
    // Each path is copied on its own. A failed copy leaves no row, because refill reads the folder
    // rather than the paths given.
    for (const QString& path : paths)
        folder_.add(path);
    refill();
}

void AttachmentsWindow::deleteSelected()
{
    QTreeWidgetItem* item = list_->currentItem();
    // The placeholder row for an empty folder has no user data, so an empty name means there is
    // nothing to delete.
    if (!item || item->data(0, Qt::UserRole).toString().isEmpty())
        return;
    folder_.remove(item->data(0, Qt::UserRole).toString());
    refill();
}

QStringList AttachmentsWindow::files() const
{
    return folder_.files();
}

void AttachmentsWindow::refill()
{
    list_->clear();
    const QStringList names = folder_.files();
    if (names.isEmpty()) {
        list_->addTopLevelItem(new QTreeWidgetItem(QStringList{lang(QStringLiteral("msg_no_file"))}));
        return;
    }
    for (const QString& name : names) {
        // Sizes are read from the folder, so a 1536-byte file shows as 1.50 kb.
        auto* item = new QTreeWidgetItem(QStringList{name, kilobytes_text(folder_.size(name))});
        item->setData(0, Qt::UserRole, name);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        list_->addTopLevelItem(item);
    }
    // Making the first row current lets the delete button act without a click first.
    list_->setCurrentItem(list_->topLevelItem(0));
}

void AttachmentsWindow::showMenu(const QPoint& pos)
{
    QMenu menu(this);
    menu.addAction(lang(QStringLiteral("at_atach_file")), this,
                   [this] { attachFiles(FileDialog::openFileNames(this, QString())); });
    QAction* remove =
        menu.addAction(lang(QStringLiteral("at_del_file")), this, &AttachmentsWindow::deleteSelected);
    // Delete is greyed out when the folder holds no files, since the only row is then the
    // placeholder.
    remove->setEnabled(!folder_.files().isEmpty());
    menu.exec(list_->viewport()->mapToGlobal(pos));
}

void AttachmentsWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting only when local files are present makes the cursor show a refused drop for
    // anything else.
    if (!local_files(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void AttachmentsWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = local_files(event->mimeData());
    if (paths.isEmpty())
        return;
    attachFiles(paths);
    event->acceptProposedAction();
}

} // namespace pinvara
