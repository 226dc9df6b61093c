#pragma once

#include <QDialog>
#include <QStringList>

class QTreeWidget;

namespace pinvara {

class ContactAttachmentFolder;

// frm_atach_files: the files attached to one contact, with their sizes. Files are copied in or
// deleted at once; closing hands the list back to the contact editor.
class AttachmentsWindow : public QDialog {
    Q_OBJECT
public:
    AttachmentsWindow(ContactAttachmentFolder& folder, QWidget* parent = nullptr);

    // Copies the chosen files in ("at_atach_file").
    void attachFiles(const QStringList& paths);
    // Deletes the selected file ("at_del_file").
    void deleteSelected();
    // The files now in the folder.
    QStringList files() const;
    QTreeWidget* list() const { return list_; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void refill();
    void showMenu(const QPoint& pos);

    ContactAttachmentFolder& folder_;
    QTreeWidget* list_ = nullptr;
};

} // namespace pinvara
