#pragma once

#include "ui/editors/editor_dialog.h"

#include <QString>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTextEdit;

namespace pinvara {

// frm_notes: a note of notes, new or edited, or the details text of a contact; sends the note by
// e-mail and prints it.
class NoteEditor : public EditorDialog {
    Q_OBJECT
public:
    enum class Mode { NewNote, EditNote, ContactDetails };

    explicit NoteEditor(QWidget* parent = nullptr);

    // Edit mode: false (and the log line of a missing row) when there is no such note.
    bool loadNote(qint64 id);
    // Contact-details mode: false when there is no such contact. `startText`, when given, is the
    // text to start from (what the contact editor's box shows) in place of the stored details.
    bool loadContactDetails(qint64 contactId, const std::optional<QString>& startText = std::nullopt);

    Mode mode() const { return mode_; }
    qint64 recordId() const { return id_; }
    QString title() const;
    QString text() const;

    bool save();

    // The text commands (ids 55 to 60 and 75) and whether each may run now.
    bool textCommandEnabled(int id) const;
    void runTextCommand(int id);
    // The popup of the text box, its entries enabled by the rules above.
    QMenu* buildTextMenu(QWidget* parent);

    // Copies the text to the clipboard and opens a mail to the chosen recipient with the title and
    // the text.
    void composeMail();
    // Asks for a printer (the print dialog also offers printing to a PDF file) and prints.
    void print();
    // Test seam: replaces the print dialog; returns whether to print on the printer it was given.
    static void setPrinterChooser(std::function<bool(QPrinter&)> chooser);

signals:
    void saved(qint64 id);
    // Contact-details mode: the contact's details after a save ("-" when empty).
    void contactDetailsSaved(qint64 contactId, const QString& details);

private:
    void checkTitle();

    Mode mode_ = Mode::NewNote;
    qint64 id_ = 0;
    QLineEdit* title_ = nullptr;
    QLabel* titleNotice_ = nullptr;
    QTextEdit* text_ = nullptr;
    QComboBox* recipients_ = nullptr;
    QPushButton* saveButton_ = nullptr;
};

// Opens a mail of a stored note to no one in particular (the user picks the recipient), with the
// text on the clipboard too (command 61).
void mail_note(qint64 noteId);

} // namespace pinvara
