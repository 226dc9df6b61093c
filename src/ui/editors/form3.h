#pragma once

#include "records/contact.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/field_bindings.h"
#include "ui/main/calendar_window.h"

#include <QDate>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace pinvara {

class ContactAttachmentFolder;
class NoteEditor;

// The contact editor: one row of the address book, new ("adauga") or existing ("editeaza").
class Form3 : public EditorDialog {
    Q_OBJECT
public:
    enum class Mode { Adauga, Editeaza };

    explicit Form3(QWidget* parent = nullptr);
    ~Form3() override;

    // Empty boxes for a new contact; a valid `birthday` ticks the anniversary box and presets its
    // day and month (a new contact from a day of the calendar).
    void adauga_contact_nou(const QDate& birthday = QDate());
    // The stored contact in the boxes; false when there is no such contact.
    bool editeaza_contact(qint64 id);

    Mode mode() const { return mode_; }
    qint64 contactId() const { return contact_.id; }

    // The save button: checks the boxes, writes the row, settles the attachment folder and the
    // picture. False (and a message) when a box holds something that cannot be stored.
    bool salveaza();
    // The date, year and reminder boxes follow the anniversary box.
    void seteaza_controale_pentru_aniversare();
    // The picture the next save stores (a plain file name in "sm", "-" for none).
    void setPicture(const QString& poza);
    QString picture() const { return poza_; }
    // The attached files as the editor will store them.
    QStringList attachments() const;
    // Where the attached files are kept while the editor is open.
    ContactAttachmentFolder* attachmentFolder() const { return folder_.get(); }
    // Opens the attachments window over the hidden editor.
    void openAttachments();
    // The calendar window as date picker; a chosen day lands in the day and month lists.
    void openCalendar();
    CalendarWindow* calendarWindow() const { return calendar_; }
    // The day chosen in the calendar window.
    void takeDate(const QDate& date);
    // The details button: the note editor on the text the details box shows, whose save writes the
    // stored contact's details and the box. While it is open the box is read-only, and closing or
    // saving the contact editor asks before an unsaved details text is lost. A new contact has no
    // stored details yet: its box is the editor.
    void openDetailsEditor();
    NoteEditor* detailsEditor() const;

    // Esc, the close box and the cancel button; an open details editor with unsaved text asks first.
    void reject() override;

signals:
    // A save went through; the id of the contact written.
    void saved(qint64 id);
    // The groups link was confirmed: the groups window should open.
    void groupsRequested();
    // The attachments window changed the folder of a stored contact, whose list was written at once.
    void attachmentsStored(qint64 id);

public:
    // Refills the group list from the groups, keeping the chosen group.
    void fillGroups();

private:
    void build();
    // The boxes that show a field of the contact as it is, or "-" as an empty box.
    void bindFields();
    void fillLists();
    void loadCustomField();
    void showContact(const Contact& contact);
    void showAttachmentCount();
    void showPicture();
    void browsePicture();
    void deletePicture();
    void checkCnp();
    void storeAttachmentList(const QStringList& files);
    // True when no details editor is left open (closed now, or there was none); false when the user
    // keeps its unsaved text.
    bool closeDetailsEditor();
    // The details box waits while the editor is open and shows what it saves.
    void followDetailsEditor(NoteEditor* editor);
    QLineEdit* addLine();

    Mode mode_ = Mode::Adauga;
    Contact contact_;
    FieldBindings<Contact> fields_;
    QString poza_ = QStringLiteral("-");
    // Photos made in this session that the contact does not keep (removed when the editor closes).
    QStringList unsavedPhotos_;
    QString replacedPicture_;
    bool saved_ = false;
    bool customEnabled_ = false;
    std::unique_ptr<ContactAttachmentFolder> folder_;

    QLineEdit* name_ = nullptr;
    QCheckBox* anniversary_ = nullptr;
    QComboBox* day_ = nullptr;
    QComboBox* month_ = nullptr;
    QLineEdit* year_ = nullptr;
    QComboBox* reminder_ = nullptr;
    QComboBox* group_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* mobile_ = nullptr;
    QLineEdit* workPhone_ = nullptr;
    QLineEdit* mail_ = nullptr;
    QLineEdit* yahoo_ = nullptr;
    QLineEdit* msn_ = nullptr;
    QLineEdit* icq_ = nullptr;
    QLineEdit* aim_ = nullptr;
    QLabel* customLabel_ = nullptr;
    QLineEdit* custom_ = nullptr;
    QTextEdit* details_ = nullptr;
    QWidget* detailsButton_ = nullptr;
    QLabel* pictureView_ = nullptr;
    QLabel* attachmentsText_ = nullptr;
    QPushButton* save_ = nullptr;
    QPointer<CalendarWindow> calendar_;
    QPointer<NoteEditor> detailsEditor_;
};

} // namespace pinvara
