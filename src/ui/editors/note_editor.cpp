/*
 * Runs the dialog that edits either a note or a contact's details text, or creates a new note,
 * with mode_ choosing which row save writes. loadNote and loadContactDetails set mode_ and id_ and
 * fill the controls; in the new-note mode the first save inserts the row and switches to edit
 * mode. The text box has its own context menu built from kTextCommands, whose entries are enabled
 * and run through textCommandEnabled and runTextCommand. Mail and printing go through file-local
 * helpers, and the printer choice can be replaced by a function set with setPrinterChooser.
 */
#include "ui/editors/note_editor.h"

#include "core/clock.h"
#include "core/language.h"
#include "core/log.h"
#include "engine/dates.h"
#include "records/contact.h"
#include "records/note.h"
#include "store/connection.h"
#include "ui/editors/note_printer.h"
#include "ui/main/command_table.h"
#include "ui/main/mail_link.h"
#include "ui/main/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace pinvara {

namespace {

// A function-local static holding one printer chooser shared by every NoteEditor; while it is
// empty, print shows the standard print dialog.
std::function<bool(QPrinter&)>& printer_chooser()
{
    static std::function<bool(QPrinter&)> chooser;
    return chooser;
}

bool clipboard_has_text()
{
    // The clipboard may hold no mime data at all; only non-empty text counts, so Paste stays
    // disabled for an empty string or non-text data.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

QDateTime present_moment()
{
    // Drops the milliseconds, so for example a clock time of 14:05:09.731 stamps a new note with
    // 14:05:09.
    const QDateTime now = appClock().now();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void open_mail(const QString& address, const QString& title, const QString& text)
{
    // The text goes to the clipboard as well: a mail program that drops a long body keeps it there.
    QApplication::clipboard()->setText(text);
    // An invalid link opens nothing, but the text has already gone to the clipboard.
    const QUrl link = mail_link(address, title, text);
    if (link.isValid())
        open_link(link);
}

// The text commands in menu order, each with its language key; buildTextMenu puts a separator
// before the insert-date and print entries.
const struct {
    int id;
    const char* key;
} kTextCommands[] = {{cmd::NoteCut, "mn_cut"},
                     {cmd::NoteCopy, "mn_copy"},
                     {cmd::NotePaste, "mn_paste"},
                     {cmd::NoteDelete, "mn_delete"},
                     {cmd::NoteSelectAll, "mn_selectall"},
                     {cmd::NoteInsertDate, "mn_adauga_data"},
                     {cmd::PrintNote, "mn_note_print"}};

} // namespace

NoteEditor::NoteEditor(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frm_notes"));
    setWindowTitle(lang(QStringLiteral("titlu_nota")));
    setSizeGripEnabled(true);
    resize(520, 420);

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("titleBox"));
    titleNotice_ = new QLabel(lang(QStringLiteral("note_titlu_folosit")), this);
    titleNotice_->setObjectName(QStringLiteral("titleNotice"));
    titleNotice_->setVisible(false);
    // Closes the dialog like Cancel, without saving.
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setText(QStringLiteral("x"));
    close->setToolTip(lang(QStringLiteral("note_inchide")));
    close->setAccessibleName(close->toolTip());
    auto* titleRow = new QHBoxLayout;
    auto* titleCaption = new QLabel(lang(QStringLiteral("titlu_nota")), this);
    titleCaption->setBuddy(title_);
    titleRow->addWidget(titleCaption);
    titleRow->addWidget(title_, 1);
    titleRow->addWidget(titleNotice_);
    titleRow->addWidget(close);

    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("textBox"));
    text_->setAccessibleName(lang(QStringLiteral("acc_text_nota")));
    // Only plain text is accepted, matching toPlainText used for saving, mailing and printing.
    text_->setAcceptRichText(false);
    // Tab is typed into the text rather than moving the focus.
    text_->setTabChangesFocus(false);
    // The custom policy makes the menu from buildTextMenu replace the widget's default one.
    text_->setContextMenuPolicy(Qt::CustomContextMenu);

    recipients_ = new QComboBox(this);
    recipients_->setObjectName(QStringLiteral("recipientList"));
    // Only contacts with a usable address are offered, name shown and address kept as item data; a
    // read error is only logged and leaves the list empty, which disables Compose.
    try {
        for (const ContactListEntry& contact : read_contact_list(open_database())) {
            if (is_usable_mail_address(contact.mail))
                recipients_->addItem(contact.nume, contact.mail);
        }
    } catch (const std::exception& error) {
        log(log_line(QStringLiteral("Eroare la citirea contactelor: ") + QString::fromUtf8(error.what())));
    }
    auto* compose = new QPushButton(lang(QStringLiteral("note_cmd_compune")), this);
    compose->setObjectName(QStringLiteral("composeButton"));
    compose->setToolTip(lang(QStringLiteral("note_mail_ico_tooltip")));
    compose->setEnabled(recipients_->count() > 0);

    saveButton_ = new QPushButton(lang(QStringLiteral("bt_salveaza")), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    auto* cancel = new QPushButton(lang(QStringLiteral("bt_anuleaza")), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* buttons = new QHBoxLayout;
    auto* recipientsCaption = new QLabel(lang(QStringLiteral("note_mail_catre")), this);
    recipientsCaption->setBuddy(recipients_);
    buttons->addWidget(recipientsCaption);
    buttons->addWidget(recipients_);
    buttons->addWidget(compose);
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);

    connect(title_, &QLineEdit::textChanged, this, &NoteEditor::checkTitle);
    connect(text_, &QTextEdit::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu* menu = buildTextMenu(this);
        // A new menu is built on each request, so each one deletes itself once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(text_->viewport()->mapToGlobal(pos));
    });
    connect(compose, &QPushButton::clicked, this, &NoteEditor::composeMail);
    connect(saveButton_, &QPushButton::clicked, this, [this] {
        if (save())
            acceptSaved();
    });
    connect(cancel, &QPushButton::clicked, this, &NoteEditor::reject);
    connect(close, &QToolButton::clicked, this, &NoteEditor::reject);

    setInitialFocus(title_);
    setSaveButton(saveButton_);
    // Run once so the save button starts disabled while the title is empty.
    checkTitle();
    watchForChanges();
}

// On a missing row the dialog is left unchanged and false is returned; otherwise it edits that
// note, with the note's title as window title.
bool NoteEditor::loadNote(qint64 id)
{
    bool found = false;
    const Note note = read_note(open_database(), id, &found);
    if (!found) {
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
        return false;
    }
    mode_ = Mode::EditNote;
    id_ = id;
    title_->setText(note.titlu);
    text_->setPlainText(note.textnota);
    setWindowTitle(note.titlu);
    setEdited(false);
    return true;
}

// On a missing contact nothing changes and false is returned. Otherwise startText, when given,
// replaces the stored details, and a stored "-" is shown as empty text.
bool NoteEditor::loadContactDetails(qint64 contactId, const std::optional<QString>& startText)
{
    bool found = false;
    const Contact contact = read_contact(open_database(), contactId, &found);
    if (!found) {
        log(log_line(QStringLiteral("============= eroare fii pe faza =============")));
        return false;
    }
    mode_ = Mode::ContactDetails;
    id_ = contactId;
    setWindowTitle(text_cu_numar(QStringLiteral("frm_detalii_titlu"), contact.nume));
    // The title is the contact's name here; it is shown, not edited.
    title_->setText(contact.nume);
    title_->setReadOnly(true);
    titleNotice_->setVisible(false);
    if (startText)
        text_->setPlainText(*startText);
    else
        text_->setPlainText(contact.detalii == QLatin1String("-") ? QString() : contact.detalii);
    // Focus starts in the text because the title cannot be edited in this mode.
    setInitialFocus(text_);
    setEdited(false);
    return true;
}

QString NoteEditor::title() const
{
    return title_->text();
}

QString NoteEditor::text() const
{
    return text_->toPlainText();
}

// A non-blank title enables Save in every mode; the used-title notice is looked up only for notes,
// with id_ passed to note_title_taken.
void NoteEditor::checkTitle()
{
    const QString title = title_->text().trimmed();
    saveButton_->setEnabled(!title.isEmpty());
    if (mode_ == Mode::ContactDetails)
        return;
    bool taken = false;
    try {
        taken = !title.isEmpty() && note_title_taken(open_database(), title, id_);
    } catch (const std::exception&) {
        // The notice is a courtesy; a failed look-up only leaves it out.
    }
    titleNotice_->setVisible(taken);
}

bool NoteEditor::save()
{
    // Reuses the button's state, so a blank title refuses the save without any message.
    if (!saveButton_->isEnabled())
        return false;
    const QString text = text_->toPlainText();
    // A blank text becomes "-" for contact details; a note stores the text exactly as typed.
    const QString details = text.trimmed().isEmpty() ? QStringLiteral("-") : text;
    const bool stored = storeRecord(QStringLiteral("Eroare la salvarea notei"), [&](Database& db) {
        bool found = false;
        switch (mode_) {
        case Mode::ContactDetails: {
            // A contact deleted meanwhile makes the save fail without a message.
            Contact contact = read_contact(db, id_, &found);
            if (!found)
                return false;
            contact.detalii = details;
            update_contact(db, contact);
            return true;
        }
        case Mode::EditNote: {
            Note note = read_note(db, id_, &found);
            if (!found) {
                // Deleted from the list while open: the user must not believe the text is kept.
                MessageBox::information(this, lang(QStringLiteral("msg_nota_stearsa")));
                return false;
            }
            // The title is saved with the text: a renamed note keeps its new name.
            note.titlu = title_->text().trimmed();
            note.textnota = text;
            update_note(db, note);
            return true;
        }
        case Mode::NewNote:
            // A new note gets the trimmed title, the text and the current time to the second; its
            // id becomes id_ and the mode switches to edit, so a later save updates this row
            // instead of inserting another.
            id_ = insert_note(db, Note{0, title_->text().trimmed(), text, present_moment()});
            mode_ = Mode::EditNote;
            return true;
        }
        return false;
    });
    if (!stored)
        return false;
    // contactDetailsSaved carries the stored form, "-" for a blank text, and comes before the
    // general saved signal.
    if (mode_ == Mode::ContactDetails)
        emit contactDetailsSaved(id_, details);
    emit saved(id_);
    return true;
}

bool NoteEditor::textCommandEnabled(int id) const
{
    // Cut and Delete need a selection and an editable text, Copy only a selection, Paste clipboard
    // text and an editable text, Select all some text; Print is always enabled and an unknown id
    // never.
    const bool selection = text_->textCursor().hasSelection();
    switch (id) {
    case cmd::NoteCut:
    case cmd::NoteDelete:
        return selection && !text_->isReadOnly();
    case cmd::NoteCopy:
        return selection;
    case cmd::NotePaste:
        return clipboard_has_text() && !text_->isReadOnly();
    case cmd::NoteSelectAll:
        return !text_->toPlainText().isEmpty();
    case cmd::NoteInsertDate:
        return !text_->isReadOnly();
    case cmd::PrintNote:
        return true;
    default:
        return false;
    }
}

void NoteEditor::runTextCommand(int id)
{
    // Checking again means an entry chosen from a menu built earlier does nothing once it no
    // longer applies.
    if (!textCommandEnabled(id))
        return;
    switch (id) {
    case cmd::NoteCut:
        text_->cut();
        break;
    case cmd::NoteCopy:
        text_->copy();
        break;
    case cmd::NotePaste:
        // insertText puts the clipboard's plain text at the cursor, replacing any selection.
        text_->textCursor().insertText(QApplication::clipboard()->text());
        break;
    case cmd::NoteDelete:
        text_->textCursor().removeSelectedText();
        break;
    case cmd::NoteSelectAll:
        text_->selectAll();
        break;
    case cmd::NoteInsertDate:
        text_->textCursor().insertText(formateaza_data(appClock().today(), QStringLiteral("dd mmmm yyyy")));
        break;
    case cmd::PrintNote:
        print();
        break;
    default:
        break;
    }
}

QMenu* NoteEditor::buildTextMenu(QWidget* parent)
{
    // Enabled states are read once, when the menu is built; runTextCommand checks again when an
    // entry is chosen. The menu belongs to parent.
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("noteTextMenu"));
    for (const auto& entry : kTextCommands) {
        if (entry.id == cmd::PrintNote || entry.id == cmd::NoteInsertDate)
            menu->addSeparator();
        QAction* action = menu->addAction(lang(QString::fromLatin1(entry.key)));
        action->setData(entry.id);
        action->setEnabled(textCommandEnabled(entry.id));
        // The id is copied so each action's lambda keeps its own command.
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { runTextCommand(id); });
    }
    return menu;
}

void NoteEditor::composeMail()
{
    open_mail(recipients_->currentData().toString(), title_->text().trimmed(), text_->toPlainText());
}

void NoteEditor::setPrinterChooser(std::function<bool(QPrinter&)> chooser)
{
    // Replaces the chooser for every editor; an empty function brings back the print dialog.
    printer_chooser() = std::move(chooser);
}

void NoteEditor::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title_->text().trimmed());
    // A chooser that returns false cancels printing, just as rejecting the dialog does.
    if (printer_chooser()) {
        if (!printer_chooser()(printer))
            return;
    } else {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    print_note(printer, title_->text().trimmed(), text_->toPlainText(), note_print_footer());
}

// Mails a stored note without opening an editor and with no recipient; a missing note does
// nothing.
void mail_note(qint64 noteId)
{
    bool found = false;
    const Note note = read_note(open_database(), noteId, &found);
    if (found)
        open_mail(QString(), note.titlu, note.textnota);
}

} // namespace pinvara
