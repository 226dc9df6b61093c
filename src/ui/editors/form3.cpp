/*
 * Builds and runs the contact editor dialog, which shows one contact row, checks it and stores it.
 * The constructor lays out the controls, binds the plain text fields through FieldBindings and
 * fills the fixed lists. Either adauga_contact_nou or editeaza_contact then sets the mode,
 * contact_ and the attachment folder, and shows the record. salveaza reads the boxes over a copy
 * of contact_, checks the birthday and year, and inserts or updates the row; after that the editor
 * stays in edit mode. Photos made with PhotoTool are tracked so the destructor can delete the ones
 * no saved contact kept, and an attachment change on a stored contact is written at once.
 */
#include "ui/editors/form3.h"

#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "records/contact_custom_field.h"
#include "records/contact_group.h"
#include "store/connection.h"
#include "ui/editors/attachments_window.h"
#include "ui/editors/contact_attachment_folder.h"
#include "ui/editors/contact_editor_dialogs.h"
#include "ui/editors/contact_editor_rules.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/photo_tool.h"
#include "ui/main/calendar_window.h"
#include "ui/main/file_dialog.h"
#include "ui/main/icons.h"
#include "ui/main/message_box.h"
#include "ui/main/one_window.h"
#include "ui/main/palette_colours.h"
#include "wallpaper/picture_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// The reminder list: on the day, then one to seven days before.
const char* const kReminderKeys[] = {"rep_zi_ev",        "rep_1_zi_inainte", "rep_2_zi_inainte",
                                     "rep_3_zi_inainte", "rep_4_zi_inainte", "rep_5_zi_inainte",
                                     "rep_6_zi_inainte", "rep_7_zi_inainte"};

// Base colours for the CNP check; checkCnp passes them through readable_on_base so the chosen
// shade stays legible on the box's palette.
const QColor kCnpValid(63, 138, 43);
const QColor kCnpInvalid(255, 0, 0);

// A positive count gives the "da" text with the count in brackets, e.g. 3 gives lang("da") + "
// (3)"; zero or less gives the "nu" text alone.
QString attachments_count_text(int count)
{
    return count > 0
               ? lang(QStringLiteral("da")) + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')')
               : lang(QStringLiteral("nu"));
}

} // namespace

// The order matters: build creates the controls that bindFields captures, and fillLists must fill
// the day, month and reminder lists before any contact is shown by index.
Form3::Form3(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(lang(QStringLiteral("contact_details")));
    build();
    bindFields();
    fillLists();
}

// The calendar is created without a parent, so the dialog does not own it and must schedule its
// deletion itself.
Form3::~Form3()
{
    if (calendar_)
        calendar_->deleteLater();
    // Photos made for a contact that was not saved with them belong to nobody.
    for (const QString& name : unsavedPhotos_) {
        // After a successful save, poza_ is the picture the stored contact uses, so that one photo
        // is kept and every other photo made here is deleted.
        if (saved_ && name == poza_)
            continue;
        // An empty path means a name that contact_picture_path does not follow, so nothing is
        // removed for it.
        const QString path = contact_picture_path(name);
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

// Each line box is parented to the dialog, so Qt deletes it with the dialog.
QLineEdit* Form3::addLine()
{
    return new QLineEdit(this);
}

void Form3::build()
{
    name_ = addLine();
    name_->setObjectName(QStringLiteral("tx_nume"));
    anniversary_ = new QCheckBox(lang(QStringLiteral("detcont_datan")), this);
    anniversary_->setObjectName(QStringLiteral("ck_aniversare"));
    day_ = new QComboBox(this);
    day_->setObjectName(QStringLiteral("cb_zi"));
    day_->setAccessibleName(lang(QStringLiteral("acc_ziua")));
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("cb_luna"));
    month_->setAccessibleName(lang(QStringLiteral("acc_luna")));
    year_ = addLine();
    year_->setObjectName(QStringLiteral("tx_an"));
    // Up to four characters; salveaza still checks the year through year_box_value.
    year_->setMaxLength(4);
    year_->setMaximumWidth(60);
    reminder_ = new QComboBox(this);
    reminder_->setObjectName(QStringLiteral("cb_alarma"));
    group_ = new QComboBox(this);
    group_->setObjectName(QStringLiteral("cb_grup"));
    // Its label stands beside a row (the list and a link), so it names the list itself.
    group_->setAccessibleName(lang(QStringLiteral("detcont_grup")).remove(QLatin1Char(':')));
    auto* calendarLink = new QPushButton(lang(QStringLiteral("hide_show_calendar")), this);
    calendarLink->setObjectName(QStringLiteral("bt_calendar"));
    calendarLink->setFlat(true);
    auto* groupsLink = new QPushButton(lang(QStringLiteral("link_contact_groups_manage")), this);
    groupsLink->setObjectName(QStringLiteral("bt_grupuri"));
    groupsLink->setFlat(true);

    address_ = addLine();
    address_->setObjectName(QStringLiteral("tx_adresa"));
    phone_ = addLine();
    phone_->setObjectName(QStringLiteral("tx_telefon"));
    mobile_ = addLine();
    mobile_->setObjectName(QStringLiteral("tx_mobil"));
    workPhone_ = addLine();
    workPhone_->setObjectName(QStringLiteral("tx_servici"));
    mail_ = addLine();
    mail_->setObjectName(QStringLiteral("tx_mail"));
    yahoo_ = addLine();
    yahoo_->setObjectName(QStringLiteral("tx_yahoo"));
    msn_ = addLine();
    msn_->setObjectName(QStringLiteral("tx_msn"));
    icq_ = addLine();
    icq_->setObjectName(QStringLiteral("tx_icq"));
    aim_ = addLine();
    aim_->setObjectName(QStringLiteral("tx_aim"));
    customLabel_ = new QLabel(this);
    customLabel_->setObjectName(QStringLiteral("lb_custom"));
    custom_ = addLine();
    custom_->setObjectName(QStringLiteral("tx_custom"));
    details_ = new QTextEdit(this);
    details_->setObjectName(QStringLiteral("tx_detalii"));
    // Pasted text stays plain, and Tab moves to the next control instead of typing a tab.
    details_->setAcceptRichText(false);
    details_->setTabChangesFocus(true);

    pictureView_ = new QLabel(this);
    pictureView_->setObjectName(QStringLiteral("img_poza"));
    // Fixed at 96 by 96; showPicture scales the photo to this size.
    pictureView_->setFixedSize(96, 96);
    pictureView_->setFrameShape(QFrame::StyledPanel);
    pictureView_->setAlignment(Qt::AlignCenter);
    auto* browse = new QPushButton(lang(QStringLiteral("bt_browse")), this);
    browse->setObjectName(QStringLiteral("bt_browse"));
    auto* removePicture = new QPushButton(lang(QStringLiteral("bt_sterge_poza")), this);
    removePicture->setObjectName(QStringLiteral("bt_sterge_poza"));
    auto* attachmentsButton = new QPushButton(lang(QStringLiteral("lb_fisiere_atasate")), this);
    attachmentsButton->setObjectName(QStringLiteral("bt_atasamente"));
    attachmentsText_ = new QLabel(this);
    attachmentsText_->setObjectName(QStringLiteral("lb_atasamente"));

    // Named before the mode gives it its final caption (add or save).
    save_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    save_->setObjectName(QStringLiteral("bt_salveaza"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("bt_anuleaza"));

    // Identification: name, birthday with its reminder, group.
    auto* identity = new QGroupBox(lang(QStringLiteral("detcont_titlu_identificare")), this);
    auto* identityForm = new QFormLayout(identity);
    identityForm->addRow(lang(QStringLiteral("detcont_nume")), name_);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(day_);
    dateRow->addWidget(month_);
    dateRow->addWidget(year_);
    dateRow->addWidget(calendarLink);
    dateRow->addStretch();
    // The anniversary check box labels the date row, so ticking it sits beside the lists it
    // enables.
    identityForm->addRow(anniversary_, dateRow);
    identityForm->addRow(lang(QStringLiteral("detcont_alarma")), reminder_);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(group_, 1);
    groupRow->addWidget(groupsLink);
    identityForm->addRow(lang(QStringLiteral("detcont_grup")), groupRow);

    auto* phones = new QGroupBox(lang(QStringLiteral("detcont_titlu_telefoane")), this);
    auto* phonesForm = new QFormLayout(phones);
    phonesForm->addRow(lang(QStringLiteral("detcont_acasa")), phone_);
    phonesForm->addRow(lang(QStringLiteral("detcont_mobil")), mobile_);
    phonesForm->addRow(lang(QStringLiteral("detcont_servici")), workPhone_);

    auto* internet = new QGroupBox(lang(QStringLiteral("detcont_titlu_internet")), this);
    auto* internetForm = new QFormLayout(internet);
    internetForm->addRow(lang(QStringLiteral("detcont_email")), mail_);
    internetForm->addRow(lang(QStringLiteral("detcont_yahoo")), yahoo_);
    internetForm->addRow(lang(QStringLiteral("detcont_msn")), msn_);
    internetForm->addRow(lang(QStringLiteral("detcont_icq")), icq_);
    internetForm->addRow(lang(QStringLiteral("detcont_aim")), aim_);
    // A label widget rather than text, so that loadCustomField can rename it for each contact.
    internetForm->addRow(customLabel_, custom_);

    auto* options = new QGroupBox(lang(QStringLiteral("detcont_titlu_optiuni")), this);
    auto* optionsForm = new QFormLayout(options);
    optionsForm->addRow(lang(QStringLiteral("detcont_adresa")), address_);
    auto* detailsButton = new QToolButton(this);
    detailsButton->setObjectName(QStringLiteral("bt_nota"));
    detailsButton->setIcon(program_icon(QStringLiteral("note32.ico")));
    connect(detailsButton, &QToolButton::clicked, this, &Form3::openDetailsEditor);
    // Kept so that the two modes can enable or disable the button and set its tooltip.
    detailsButton_ = detailsButton;
    auto* detailsRow = new QHBoxLayout;
    detailsRow->addWidget(details_);
    detailsRow->addWidget(detailsButton, 0, Qt::AlignTop);
    optionsForm->addRow(lang(QStringLiteral("detcont_detalii")), detailsRow);
    auto* pictureButtons = new QVBoxLayout;
    pictureButtons->addWidget(browse);
    pictureButtons->addWidget(removePicture);
    pictureButtons->addStretch();
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(pictureView_);
    pictureRow->addLayout(pictureButtons);
    pictureRow->addStretch();
    optionsForm->addRow(lang(QStringLiteral("detcont_poza")), pictureRow);
    auto* attachmentsRow = new QHBoxLayout;
    attachmentsRow->addWidget(attachmentsButton);
    attachmentsRow->addWidget(attachmentsText_, 1);
    // Added with no label, so the attachments row takes the full width of the form.
    optionsForm->addRow(attachmentsRow);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(identity);
    left->addWidget(phones);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(internet);
    right->addWidget(options);
    columns->addLayout(left);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    setInitialFocus(name_);
    setSaveButton(save_);
    // The bool result is dropped: a refused save has already shown its message.
    connect(save_, &QPushButton::clicked, this, [this] { salveaza(); });
    connect(cancel, &QPushButton::clicked, this, &Form3::reject);
    // Each toggle enables or disables the date, year and reminder controls together.
    connect(anniversary_, &QCheckBox::toggled, this, [this] { seteaza_controale_pentru_aniversare(); });
    // Every keystroke recolours the custom box while it holds a CNP.
    connect(custom_, &QLineEdit::textChanged, this, [this] { checkCnp(); });
    connect(calendarLink, &QPushButton::clicked, this, &Form3::openCalendar);
    connect(groupsLink, &QPushButton::clicked, this, [this] {
        // The form only emits groupsRequested after confirmation; opening the groups window is
        // left to whoever listens.
        if (MessageBox::question(this, lang(QStringLiteral("msg_vrei_sa_config_categ"))))
            emit groupsRequested();
    });
    connect(browse, &QPushButton::clicked, this, &Form3::browsePicture);
    connect(removePicture, &QPushButton::clicked, this, &Form3::deletePicture);
    connect(attachmentsButton, &QPushButton::clicked, this, &Form3::openAttachments);
}

// Only fields copied as they are, or through shown_field and stored_field, are bound here. Date,
// year, reminder, group and picture need checks or lookups, so showContact and salveaza handle
// them by hand.
void Form3::bindFields()
{
    fields_.text(name_, &Contact::nume);
    fields_.check(anniversary_, &Contact::aniversare);
    const std::pair<QLineEdit*, QString Contact::*> boxes[] = {
        {address_, &Contact::adresa}, {phone_, &Contact::telefon},
        {mobile_, &Contact::mobil},   {workPhone_, &Contact::tel_servici},
        {mail_, &Contact::mail},      {yahoo_, &Contact::im_yahoo},
        {msn_, &Contact::im_msn},     {icq_, &Contact::im_icq},
        {aim_, &Contact::im_aim},
    };
    for (const auto& [box, field] : boxes)
        fields_.text(box, field, shown_field, stored_field);
    // The custom box is kept only while the options enable it.
    fields_.add([this](const Contact& c) { custom_->setText(shown_field(c.custom1)); },
                [this](Contact& c) {
                    // While disabled, the box holds the placeholder text from loadCustomField;
                    // skipping it keeps the custom1 value copied from contact_.
                    if (customEnabled_)
                        c.custom1 = stored_field(custom_->text());
                });
    // Details live in a QTextEdit, so they are read and written as plain text rather than through
    // the line box helper.
    fields_.add([this](const Contact& c) { details_->setPlainText(shown_field(c.detalii)); },
                [this](Contact& c) { c.detalii = stored_field(details_->toPlainText()); });
}

// Day items carry 1 to 31 and month items 1 to 12 as data, in order, so index = value - 1 in
// showContact and takeDate. The reminder index is what notice_day and reminder_index work with, so
// the key order must stay as it is.
void Form3::fillLists()
{
    for (int day = 1; day <= 31; ++day)
        day_->addItem(QString::number(day), day);
    for (int month = 1; month <= 12; ++month)
        month_->addItem(nume_luna(month), month);
    for (const char* key : kReminderKeys)
        reminder_->addItem(lang(QString::fromLatin1(key)));
    fillGroups();
}

void Form3::fillGroups()
{
    // The current group id is saved before the clear. A refill after the groups window keeps it
    // chosen, and if that group is gone, findData gives -1 and the empty entry at index 0 is
    // chosen.
    const qint64 chosen = group_->currentData().toLongLong();
    group_->clear();
    // A contact may belong to no group.
    group_->addItem(QString(), qint64(0));
    // A read failure is only logged; the list then holds just the empty entry.
    try {
        for (const ContactGroup& group : read_contact_groups(open_database()))
            group_->addItem(group.tx, group.id);
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea grupurilor: ") + QString::fromUtf8(error.what())));
    }
    const int index = group_->findData(chosen);
    group_->setCurrentIndex(index < 0 ? 0 : index);
}

// A failed read falls back to a default-constructed settings record rather than aborting the
// editor.
void Form3::loadCustomField()
{
    ContactCustomField field;
    try {
        field = read_contact_custom_field(open_database());
    } catch (const std::exception&) {
        field = ContactCustomField();
    }
    customEnabled_ = field.custom1_enable;
    if (customEnabled_) {
        // The label text also drives checkCnp, which tests whether it starts with "CNP".
        customLabel_->setText(field.custom1 + QLatin1Char(':'));
        custom_->setReadOnly(false);
        custom_->setEnabled(true);
        custom_->setToolTip(QString());
    } else {
        customLabel_->setText(lang(QStringLiteral("frm3_custom_lb_disbled")));
        custom_->setText(lang(QStringLiteral("frm3_custom_tx_disbled")));
        custom_->setReadOnly(true);
        custom_->setEnabled(false);
        custom_->setToolTip(lang(QStringLiteral("frm3_custom_tip_disbled")));
    }
}

// The year is fixed at 2000, a leap year, so a 29 February birthday keeps a valid date; the
// reminder date starts as the birthday itself.
void Form3::adauga_contact_nou(const QDate& birthday)
{
    mode_ = Mode::Adauga;
    contact_ = Contact();
    save_->setText(lang(QStringLiteral("bt_adauga_contact")));
    // A folder with no id; after the insert, salveaza commits it to the new contact id when it is
    // still staging.
    folder_ = std::make_unique<ContactAttachmentFolder>();
    Contact empty;
    if (birthday.isValid()) {
        empty.aniversare = true;
        empty.data = QDate(2000, birthday.month(), birthday.day());
        empty.alarma = empty.data;
    }
    // showContact runs before loadCustomField, so a disabled custom field's placeholder text
    // replaces whatever the binding showed.
    showContact(empty);
    loadCustomField();
    // A new contact has no stored row, which openDetailsEditor requires.
    detailsButton_->setEnabled(false);
    watchForChanges();
}

// A read error counts as a missing row: the method returns false and leaves the mode, contact and
// folder unchanged.
bool Form3::editeaza_contact(qint64 id)
{
    bool found = false;
    Contact contact;
    try {
        contact = read_contact(open_database(), id, &found);
    } catch (const std::exception&) {
        found = false;
    }
    if (!found)
        return false;
    mode_ = Mode::Editeaza;
    contact_ = contact;
    save_->setText(lang(QStringLiteral("bt_salveaza")));
    folder_ = std::make_unique<ContactAttachmentFolder>(id);
    showContact(contact);
    loadCustomField();
    detailsButton_->setEnabled(true);
    // The '*' in the title text is replaced by the contact's name.
    detailsButton_->setToolTip(
        lang(QStringLiteral("frm_detalii_titlu")).replace(QLatin1Char('*'), contact.nume));
    watchForChanges();
    return true;
}

void Form3::openDetailsEditor()
{
    // Only a stored contact has a row the note editor can write its details to.
    if (mode_ != Mode::Editeaza || contact_.id == 0)
        return;
    show_one(detailsEditor_, [this]() -> NoteEditor* {
        auto* editor = new NoteEditor(this);
        // Closing destroys the editor, which nulls the detailsEditor_ QPointer and fires the
        // destroyed handler that unlocks the box.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // The editor starts from what the box shows now, typed changes included.
        if (!editor->loadContactDetails(contact_.id, details_->toPlainText())) {
            // A failed load discards the new editor, and the factory returns nullptr instead of
            // it.
            delete editor;
            return nullptr;
        }
        followDetailsEditor(editor);
        return editor;
    });
}

void Form3::followDetailsEditor(NoteEditor* editor)
{
    // One place to change the details at a time: the box waits for the editor.
    details_->setReadOnly(true);
    // The box may go first when the whole contact editor is destroyed.
    connect(editor, &QObject::destroyed, this, [box = QPointer<QTextEdit>(details_)] {
        if (box)
            box->setReadOnly(false);
    });
    connect(editor, &NoteEditor::contactDetailsSaved, this, [this](qint64 id, const QString& details) {
        // The signal carries an id, so details saved for some other contact are ignored.
        if (id != contact_.id)
            return;
        // The row already holds the new text; the box shows it, and the next save keeps it.
        contact_.detalii = details;
        // The edited state is taken before the text is replaced and restored after, so the update
        // coming from the note editor leaves the form's edited state as it was.
        const bool edited = isEdited();
        details_->setPlainText(shown_field(details));
        setEdited(edited);
    });
}

NoteEditor* Form3::detailsEditor() const
{
    return detailsEditor_;
}

// With no editor it returns true. If the details text is unsaved and the user declines, the editor
// is brought forward and false aborts the caller. Otherwise its edited flag is cleared so close
// does not ask a second time.
bool Form3::closeDetailsEditor()
{
    if (!detailsEditor_)
        return true;
    if (detailsEditor_->isEdited() &&
        !MessageBox::question(this, lang(QStringLiteral("msg_detalii_nesalvate")))) {
        bring_forward(detailsEditor_);
        return false;
    }
    // Already answered: the details editor closes without asking again.
    detailsEditor_->setEdited(false);
    detailsEditor_->close();
    return true;
}

void Form3::reject()
{
    // Cancel is refused while the user keeps unsaved details text.
    if (!closeDetailsEditor())
        return;
    EditorDialog::reject();
}

void Form3::showContact(const Contact& contact)
{
    fields_.show(contact);
    // A contact with no valid date shows 1 January, so the day and month lists always have a
    // selection.
    const QDate birthday = contact.data.isValid() ? contact.data : QDate(2000, 1, 1);
    day_->setCurrentIndex(birthday.day() - 1);
    month_->setCurrentIndex(birthday.month() - 1);
    // A stored year of "0" shows as an empty box.
    year_->setText(contact.an == QLatin1String("0") ? QString() : shown_field(contact.an));
    reminder_->setCurrentIndex(reminder_index(contact.data, contact.alarma));
    const int group = group_->findData(contact.tip_contact);
    // A group id missing from the list, such as a deleted group, falls back to the empty entry.
    group_->setCurrentIndex(group < 0 ? 0 : group);
    // A stored picture name that is not a plain file name in "sm" is not followed.
    poza_ = contact_picture_path(contact.poza).isEmpty() ? QStringLiteral("-") : contact.poza;
    showPicture();
    showAttachmentCount();
    // Called explicitly because setChecked emits toggled only when the state changes, so reloading
    // with the same tick would leave the date controls as they were.
    seteaza_controale_pentru_aniversare();
}

void Form3::seteaza_controale_pentru_aniversare()
{
    const bool on = anniversary_->isChecked();
    for (QWidget* box : {static_cast<QWidget*>(day_), static_cast<QWidget*>(month_),
                         static_cast<QWidget*>(year_), static_cast<QWidget*>(reminder_)})
        box->setEnabled(on);
}

// It starts from a copy of contact_, so fields the boxes do not bind, such as the id, carry over.
// When the anniversary is off, the stored date, reminder and year stay as they were.
bool Form3::salveaza()
{
    if (!closeDetailsEditor())
        return false;
    Contact contact = contact_;
    fields_.read(contact);
    if (contact.aniversare) {
        // The day and month are read from item data, not from the index; an impossible pair gives
        // an invalid date and the save stops with a message.
        const QDate birthday = birthday_in_2000(day_->currentData().toInt(), month_->currentData().toInt());
        if (!birthday.isValid()) {
            MessageBox::information(this, lang(QStringLiteral("data_aiurea")));
            return false;
        }
        contact.data = birthday;
        // The reminder list position is turned into the date the reminder falls on.
        contact.alarma = notice_day(birthday, reminder_->currentIndex());
        QString year;
        if (!year_box_value(year_->text(), &year)) {
            MessageBox::information(this, lang(QStringLiteral("msg_an_invalid")));
            return false;
        }
        contact.an = year;
    }
    contact.poza = poza_;
    contact.tip_contact = group_->currentData().toLongLong();
    contact.fisiere = attachments_field(folder_->files());

    // The lambda updates in edit mode and inserts otherwise; contact is captured by reference, so
    // the id insert_contact returns is the one emitted below. A staging folder that fails to move
    // all its files is only logged: the contact row still counts as saved.
    const bool stored = storeRecord(
        QStringLiteral("Eroare la salvarea contactului"),
        [&](Database& db) {
            if (mode_ != Mode::Adauga) {
                update_contact(db, contact);
                return true;
            }
            contact.id = insert_contact(db, contact);
            if (folder_->isStaging() && !folder_->commit(contact.id))
                log(log_line(QStringLiteral("Nu am putut muta toate fisierele atasate ale contactului ") +
                             QString::number(contact.id)));
            return true;
        },
        "msg_err_salvare_contact");
    if (!stored)
        return false;
    // The picture the contact had before is no longer anyone's.
    if (contact_.poza != contact.poza) {
        const QString old = contact_picture_path(contact_.poza);
        if (!old.isEmpty())
            QFile::remove(old);
    }
    contact_ = contact;
    // Switching to edit mode means a second save updates this row instead of inserting it again.
    mode_ = Mode::Editeaza;
    // Read by the destructor to keep the photo the saved contact now uses.
    saved_ = true;
    emit saved(contact.id);
    acceptSaved();
    return true;
}

void Form3::setPicture(const QString& poza)
{
    // Names that contact_picture_path rejects are stored as "-".
    poza_ = contact_picture_path(poza).isEmpty() ? QStringLiteral("-") : poza;
    setEdited(true);
    showPicture();
}

QStringList Form3::attachments() const
{
    return folder_ ? folder_->files() : QStringList();
}

void Form3::showPicture()
{
    const QString path = contact_picture_path(poza_);
    // "-" or a rejected name gives an empty path and clears the view, the same as an image that
    // fails to load.
    const LoadedPicture loaded = path.isEmpty() ? LoadedPicture() : load_picture(path);
    if (loaded.image.isNull()) {
        pictureView_->setPixmap(QPixmap());
        return;
    }
    // Scaled to the screen's pixels, not the logical ones, so the photo stays sharp at 200 %.
    const qreal ratio = pictureView_->devicePixelRatioF();
    QPixmap picture = QPixmap::fromImage(
        loaded.image.scaled(pictureView_->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    pictureView_->setPixmap(picture);
}

void Form3::showAttachmentCount()
{
    attachmentsText_->setText(attachments_count_text(int(attachments().size())));
}

// A cancelled file dialog, a file the tool cannot load, or a tool closed without a saved name
// leaves the picture unchanged.
void Form3::browsePicture()
{
    const QString chosen = FileDialog::openFileName(this, picture_file_filter());
    if (chosen.isEmpty())
        return;
    PhotoTool tool(this);
    if (!tool.loadFile(chosen))
        return; // the tool said why
    if (tool.exec() != QDialog::Accepted || tool.savedName().isEmpty())
        return;
    // Recorded so the destructor can delete the photo if no saved contact keeps it.
    unsavedPhotos_ << tool.savedName();
    setPicture(tool.savedName());
}

void Form3::deletePicture()
{
    // The file goes when the contact is saved without it: a cancelled edit keeps its picture.
    if (poza_ == QLatin1String("-"))
        return;
    // Only the name is cleared here; salveaza deletes the old file once the row no longer points
    // to it.
    poza_ = QStringLiteral("-");
    setEdited(true);
    showPicture();
}

void Form3::openAttachments()
{
    if (!folder_)
        return;
    const QStringList before = folder_->files();
    AttachmentsWindow window(*folder_, this);
    // The editor is hidden while the modal attachments window runs, then shown again when it
    // returns.
    hide();
    window.exec();
    show();
    const QStringList after = folder_->files();
    // Lists are compared before and after; for a new contact a change stays in the staging folder
    // until salveaza commits it.
    if (after != before) {
        setEdited(true);
        // The window changed the folder for good: the stored list follows it now, so a cancelled
        // edit does not leave the details panel listing files that are gone or missing new ones.
        if (mode_ == Mode::Editeaza)
            storeAttachmentList(after);
    }
    showAttachmentCount();
}

// The stored row is read again and only its fisiere field is written, so other unsaved edits in
// the boxes stay unsaved. Nothing is written when the row is gone or its list is already equal.
void Form3::storeAttachmentList(const QStringList& files)
{
    const QString fisiere = attachments_field(files);
    try {
        Database& db = open_database();
        bool found = false;
        Contact stored = read_contact(db, contact_.id, &found);
        if (found && stored.fisiere != fisiere) {
            stored.fisiere = fisiere;
            update_contact(db, stored);
        }
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la salvarea listei de fisiere atasate: ") +
                     QString::fromUtf8(error.what())));
        // On an error, contact_ keeps its old list and no signal is sent.
        return;
    }
    contact_.fisiere = fisiere;
    emit attachmentsStored(contact_.id);
}

void Form3::checkCnp()
{
    // Outside a CNP field the colour is cleared, so an old green or red does not linger.
    if (!customEnabled_ || !customLabel_->text().startsWith(QLatin1String("CNP"))) {
        custom_->setStyleSheet(QString());
        return;
    }
    // Green or red in a shade that reads on the field's background, light or dark.
    const QColor colour =
        readable_on_base(ver_cnp(custom_->text()) ? kCnpValid : kCnpInvalid, custom_->palette());
    custom_->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
}

void Form3::openCalendar()
{
    // Created on first use with no parent and deleted on close; the QPointer then becomes null, so
    // the next click builds a fresh window.
    if (!calendar_) {
        calendar_ = new CalendarWindow(QLatin1Char('C'));
        calendar_->setAttribute(Qt::WA_DeleteOnClose);
        connect(calendar_, &CalendarWindow::dateChosen, this, [this](const QDate& date, QChar mode) {
            // Only dates chosen in mode 'C', the mode this window was opened with, are taken.
            if (mode == QLatin1Char('C'))
                takeDate(date);
        });
    }
    calendar_->show();
    calendar_->raise();
}

void Form3::takeDate(const QDate& date)
{
    if (!date.isValid())
        return;
    // Ticking the box enables the date controls through the toggled connection; the year and
    // reminder are left as they were.
    anniversary_->setChecked(true);
    day_->setCurrentIndex(date.day() - 1);
    month_->setCurrentIndex(date.month() - 1);
    setEdited(true);
}

} // namespace pinvara
