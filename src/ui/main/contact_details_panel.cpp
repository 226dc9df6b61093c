/*
 * Shows one contact beside the contacts list as a bold title, a 96-pixel picture and a grid of
 * caption and value labels, kept in two hashes keyed by the row's label name. af_det resets every
 * row to the placeholder, reads the contact and the custom-field options, then fills the rows. The
 * stored Contact and id_ are what the copy values, the full-details text, the card, the menu and
 * the picture's double click read later. A zero id_ is the shared sign for "no contact": the texts
 * come back empty and the menu disables its entries. The menu's entries only emit commandTriggered
 * with their command id, for the owner to act on.
 */
#include "ui/main/contact_details_panel.h"

#include "core/language.h"
#include "engine/dates.h"
#include "records/contact_custom_field.h"
#include "store/connection.h"
#include "ui/main/age_text.h"
#include "ui/main/command_table.h"
#include "ui/main/icons.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace pinvara {

namespace {
// The placeholder shown by every empty row; setValue's tooltip, cardText, toate_datele_user and
// the menu compare against it to tell an empty row from a filled one.
const QString kNone = QStringLiteral("-");

// Rows of the panel: label name, caption key, field of nume.
struct PanelRow {
    // Object name of the value label, also its key in labels_ and captions_.
    const char* name;
    // Language key looked up with lang for the caption's text.
    const char* caption;
};
// The grid's lines follow this order, top to bottom; af_det puts every caption back from this
// table before each fill.
constexpr PanelRow kRows[] = {
    {"lb_adresa", "lb_det_adresa"},   {"lb_telefon", "lb_det_telefon"},
    {"lb_mail", "lb_det_mail"},       {"lb_tel_servici", "lb_det_tel_servici"},
    {"lb_mobil", "lb_det_mobil"},     {"lb_im_yahoo", "id_y"},
    {"lb_im_msn", "id_msn"},          {"lb_im_icq", "id_icq"},
    {"lb_im_aim", "id_aim"},          {"lb_aniversare", "lb_det_aniversare"},
    {"lb_varsta", "lb_det_varsta"},   {"lb_urm_aniv", "lb_det_urm_aniv"},
    {"lb_detalii", "lb_det_detalii"}, {"lb_fisiere", "lb_det_fisiere"},
};
// The rows that the custom field may hide; af_det shows all four again before each fill, so a row
// hidden for one contact reappears for the next.
const char* const kMessengerRows[] = {"lb_im_yahoo", "lb_im_msn", "lb_im_icq", "lb_im_aim"};
// The messenger row the custom field takes, by its stored position in the options' list (MSN first).
const char* const kCustomFieldRows[] = {"lb_im_msn", "lb_im_yahoo", "lb_im_icq", "lb_im_aim"};

// Blank or whitespace-only values become the placeholder; any other value is kept untrimmed.
QString or_none(const QString& value)
{
    return value.trimmed().isEmpty() ? kNone : value;
}
} // namespace

// Builds the title, the picture and one caption/value line per kRows entry, then calls af_det(0)
// so the panel starts in its empty state.
ContactDetailsPanel::ContactDetailsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contact_details"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("lb_titlu"));
    QFont font = title_->font();
    font.setBold(true);
    title_->setFont(font);
    title_->setWordWrap(true);
    // A minimum width of 1 lets the wrapped title shrink with the pane instead of forcing the
    // panel wider.
    title_->setMinimumWidth(1);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("pic_poza"));
    picture_->setAlignment(Qt::AlignCenter);
    // The fixed 96×96 box is what af_det scales the photo into.
    picture_->setFixedSize(96, 96);
    // The panel watches its own picture label so eventFilter sees its double clicks.
    picture_->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    // Only the value column stretches; the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const PanelRow& row : kRows) {
        auto* caption = new QLabel(lang(QString::fromLatin1(row.caption)), this);
        QLabel* value = addRow(QString::fromLatin1(row.name), caption->text());
        captions_.insert(QString::fromLatin1(row.name), caption);
        caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(caption, line, 0);
        grid->addWidget(value, line, 1);
        ++line;
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(picture_, 0, Qt::AlignHCenter);
    layout->addLayout(grid);
    layout->addStretch();
    af_det(0, QDate());
}

// Creates a selectable, wrapping value label named after its row and registers it in labels_,
// where setValue, labelText and af_det look it up.
QLabel* ContactDetailsPanel::addRow(const QString& name, const QString&)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setWordWrap(true);
    // The panel is as wide as its pane: a word longer than that (an e-mail address) is cut rather
    // than widening the panel behind a scroll bar; its tooltip shows it whole.
    label->setMinimumWidth(1);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels_.insert(name, label);
    return label;
}

// Unknown names are ignored. The tooltip holds the full value, so a long value cut at the pane's
// edge can still be read; the placeholder gets no tooltip.
void ContactDetailsPanel::setValue(const QString& name, const QString& value)
{
    if (QLabel* label = labels_.value(name)) {
        label->setText(value);
        label->setToolTip(value == kNone ? QString() : value);
    }
}

// Each call first returns the panel to its empty state and fills it only if the contact is found;
// an id of 0 or a missing row leaves id_ at 0 and every row at the placeholder.
void ContactDetailsPanel::af_det(qint64 id, const QDate& today)
{
    id_ = 0;
    contact_ = Contact{};
    for (QLabel* label : std::as_const(labels_))
        label->setText(kNone);
    for (const char* name : kMessengerRows) {
        labels_.value(QString::fromLatin1(name))->show();
        captions_.value(QString::fromLatin1(name))->show();
    }
    // The custom field overwrites one messenger caption, so every caption is restored from its
    // language key first.
    for (const PanelRow& row : kRows)
        captions_.value(QString::fromLatin1(row.name))->setText(lang(QString::fromLatin1(row.caption)));
    title_->clear();
    picture_->clear();
    picture_->hide();
    if (id == 0)
        return;
    try {
        Database& db = open_database();
        bool found = false;
        // A missing row is reported through found, not by an exception, and returns here with id_
        // still 0.
        contact_ = read_contact(db, id, &found);
        if (!found)
            return;
        id_ = id;
        const QDate stored = contact_.data;
        // toInt gives 0 for a blank or non-numeric an, which the birthday code below treats as an
        // unknown year.
        const int year = contact_.an.trimmed().toInt();
        // The birthday, age and next-birthday rows are filled only when aniversare is set and the
        // stored date is valid; otherwise they keep the placeholder.
        const bool anniversary = contact_.aniversare && stored.isValid();

        title_->setText(text_cu_numar(QStringLiteral("frm_detalii_titlu"), contact_.nume));
        setValue(QStringLiteral("lb_adresa"), or_none(contact_.adresa));
        setValue(QStringLiteral("lb_telefon"), or_none(contact_.telefon));
        setValue(QStringLiteral("lb_mail"), or_none(contact_.mail));
        setValue(QStringLiteral("lb_tel_servici"), or_none(contact_.tel_servici));
        setValue(QStringLiteral("lb_mobil"), or_none(contact_.mobil));
        setValue(QStringLiteral("lb_im_yahoo"), or_none(contact_.im_yahoo));
        setValue(QStringLiteral("lb_im_msn"), or_none(contact_.im_msn));
        setValue(QStringLiteral("lb_im_icq"), or_none(contact_.im_icq));
        setValue(QStringLiteral("lb_im_aim"), or_none(contact_.im_aim));
        setValue(QStringLiteral("lb_detalii"), or_none(contact_.detalii));
        setValue(QStringLiteral("lb_fisiere"), or_none(contact_.fisiere));

        // The custom field takes over one of the four messenger rows: its caption becomes the
        // field's name plus a colon, and its value comes from custom1.
        const ContactCustomField custom = read_contact_custom_field(db);
        if (custom.custom1_enable) {
            // Stored positions outside 0 to 3 are clamped, so 7 uses the last row (lb_im_aim) and
            // -1 the first (lb_im_msn).
            const int slot = std::clamp(custom.custom1_replace, 0, 3);
            const QString name = QString::fromLatin1(kCustomFieldRows[slot]);
            const QString value = contact_.custom1;
            captions_.value(name)->setText(custom.custom1 + QLatin1Char(':'));
            setValue(name, or_none(value));
            // A value that is blank or exactly "-" counts as empty; with custom1_show_nn off such
            // a row is hidden, and toate_datele_user then leaves it out because it checks
            // visibility.
            const bool empty = value.trimmed().isEmpty() || value == kNone;
            if (!custom.custom1_show_nn && empty) {
                labels_.value(name)->hide();
                captions_.value(name)->hide();
            }
        }

        if (anniversary) {
            // The birthday row reads as the formatted day and month, then either the year (e.g. ",
            // 1985") or the unknown-year text.
            const QString dayMonth = formateaza_data(stored, QStringLiteral("dd mmmm"));
            setValue(QStringLiteral("lb_aniversare"),
                     dayMonth + QStringLiteral(", ") +
                         (year > 0 ? QString::number(year) : lang(QStringLiteral("necunoscuta"))));
            if (year > 0) {
                // The age is counted up to today from the stored day and month placed in year an.
                const int age = calcDate(day_month_in_year(stored, year), false, today).toInt();
                setValue(QStringLiteral("lb_varsta"), age_text(age));
            } else {
                setValue(QStringLiteral("lb_varsta"), lang(QStringLiteral("varst_necun")));
            }
            // The next birthday needs only day and month, so it is filled even when the year is
            // unknown.
            setValue(QStringLiteral("lb_urm_aniv"), urmatoarea_aniversare_text(stored, today));
        }

        // An empty path, or a file that does not load as an image, leaves the picture hidden.
        const QString path = contact_picture_path(contact_.poza);
        if (!path.isEmpty()) {
            QPixmap pixmap(path);
            if (!pixmap.isNull()) {
                // In the screen's pixels, so the photo stays sharp at 200 %.
                const qreal ratio = picture_->devicePixelRatioF();
                // Example: at a ratio of 2 the photo is scaled to fit 192×192 device pixels,
                // keeping its aspect ratio, and setDevicePixelRatio makes it cover the 96×96 box
                // on screen.
                pixmap =
                    pixmap.scaled(picture_->size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
                pixmap.setDevicePixelRatio(ratio);
                picture_->setPixmap(pixmap);
                picture_->show();
            }
        }
    } catch (const std::exception&) {
        // A contact that cannot be read leaves the panel empty.
        id_ = 0;
    }
}

// The title is not in labels_, so its name is checked first; an unknown name gives an empty
// string.
QString ContactDetailsPanel::labelText(const QString& name) const
{
    if (name == QLatin1String("lb_titlu"))
        return title_->text();
    const QLabel* label = labels_.value(name);
    return label ? label->text() : QString();
}

// The name comes from the stored contact; the other fields return the label's shown text, which is
// "-" when empty, so callers test for it. Unknown ids give an empty string.
QString ContactDetailsPanel::field(int commandId) const
{
    switch (commandId) {
    case cmd::CopyContactName:
        return contact_.nume;
    case cmd::CopyPhone:
        return labelText(QStringLiteral("lb_telefon"));
    case cmd::CopyMobile:
        return labelText(QStringLiteral("lb_mobil"));
    case cmd::CopyWorkPhone:
        return labelText(QStringLiteral("lb_tel_servici"));
    case cmd::CopyMail:
        return labelText(QStringLiteral("lb_mail"));
    case cmd::CopyAddress:
        return labelText(QStringLiteral("lb_adresa"));
    default:
        return QString();
    }
}

// Built from the labels as shown rather than the raw contact, so values carry the placeholder and
// the custom-field caption where they apply; with no contact the text is empty.
QString ContactDetailsPanel::toate_datele_user() const
{
    if (id_ == 0)
        return QString();
    // One CRLF-ended line per row: caption, a space, then the value; a missing label contributes
    // empty text.
    auto line = [this](const QString& name) {
        const QLabel* caption = captions_.value(name);
        const QLabel* value = labels_.value(name);
        return (caption ? caption->text() : QString()) + QLatin1Char(' ') +
               (value ? value->text() : QString()) + QStringLiteral("\r\n");
    };
    QString text = contact_.nume + QStringLiteral("\r\n");
    // Birthday and age lines are written only when the birthday row was filled.
    if (labelText(QStringLiteral("lb_aniversare")) != kNone)
        text += line(QStringLiteral("lb_aniversare")) + line(QStringLiteral("lb_varsta"));
    text += QStringLiteral("\r\n") + lang(QStringLiteral("telefoane")) + QStringLiteral("\r\n") +
            line(QStringLiteral("lb_telefon")) + line(QStringLiteral("lb_mobil")) +
            line(QStringLiteral("lb_tel_servici"));
    text += QStringLiteral("\r\n") + lang(QStringLiteral("internet")) + QStringLiteral("\r\n") +
            line(QStringLiteral("lb_mail"));
    // isVisibleTo(this) tests the row's own hidden state, so a custom-field row hidden as empty is
    // skipped even while the panel itself is off screen.
    for (const char* name : kMessengerRows)
        if (labels_.value(QString::fromLatin1(name))->isVisibleTo(this))
            text += line(QString::fromLatin1(name));
    // Address and details go under their section titles without a caption.
    text += QStringLiteral("\r\n") + lang(QStringLiteral("adresa")) + QStringLiteral("\r\n") +
            labelText(QStringLiteral("lb_adresa")) + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n") + lang(QStringLiteral("detalii_titlu")) + QStringLiteral("\r\n") +
            labelText(QStringLiteral("lb_detalii")) + QStringLiteral("\r\n");
    return text;
}

// A short card with fixed captions; its Data line shows the birthday label even when that is the
// placeholder.
QString ContactDetailsPanel::cardText() const
{
    if (id_ == 0)
        return QString();
    QString phoneText = labelText(QStringLiteral("lb_telefon"));
    // When the home phone is empty the mobile is used; if both are empty the card shows "-".
    if (phoneText == kNone)
        phoneText = labelText(QStringLiteral("lb_mobil"));
    QString text = QStringLiteral("Nume: ") + contact_.nume + QStringLiteral("\r\n") +
                   QStringLiteral("Data: ") + labelText(QStringLiteral("lb_aniversare")) +
                   QStringLiteral("\r\n") + QStringLiteral("Telefon: ") + phoneText + QStringLiteral("\r\n") +
                   QStringLiteral("E-mail: ") + labelText(QStringLiteral("lb_mail")) +
                   QStringLiteral("\r\n") + QStringLiteral("Adresa: ") +
                   labelText(QStringLiteral("lb_adresa"));
    const QString details = labelText(QStringLiteral("lb_detalii"));
    // The details section is appended only when details exist.
    if (details != kNone)
        text += QStringLiteral("\r\nDetalii\r\n========\r\n") + details;
    return text;
}

// Builds a new menu on each call: a disabled heading, six copy entries and, after a separator, six
// profile and mail commands. Each entry stores its id as data and emits commandTriggered with it.
QMenu* ContactDetailsPanel::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* title = menu->addAction(lang(QStringLiteral("cp_titlu")));
    title->setEnabled(false);
    const struct {
        const char* key;
        int id;
    } copies[] = {{"cp_nume", cmd::CopyContactName}, {"cp_fix", cmd::CopyPhone},
                  {"cp_mob", cmd::CopyMobile},       {"cp_work", cmd::CopyWorkPhone},
                  {"cp_adresa", cmd::CopyAddress},   {"cp_mail", cmd::CopyMail}};
    for (const auto& entry : copies) {
        QString value = field(entry.id);
        // A copy entry is enabled only with a contact shown and a value that is neither empty nor
        // the placeholder.
        const bool has = id_ != 0 && !value.isEmpty() && value != kNone;
        QString caption = lang(QString::fromLatin1(entry.key));
        if (has) {
            // The value is flattened to one line for the caption, e.g. "Str. 1\r\nCity" becomes
            // "Str. 1 City".
            value.replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
            // Only the address is shortened: past 15 characters it shows its first 15 and "...",
            // e.g. "Strada Mare 12, Cluj" appears as " (Strada Mare 12,...)".
            caption += entry.id == cmd::CopyAddress && value.size() > 15
                           ? QStringLiteral(" (") + value.left(15) + QStringLiteral("...)")
                           : QStringLiteral(" (") + value + QLatin1Char(')');
        }
        QAction* action = menu->addAction(program_icon(command_icon_file(entry.id)), caption);
        action->setData(entry.id);
        action->setEnabled(has);
        const int id = entry.id;
        // The id is copied into the lambda so each action emits its own command.
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    }
    const struct {
        const char* key;
        int id;
    } others[] = {{"cp_tot", cmd::CopyAllDetails},         {"creaza_html_user", cmd::ContactProfileHtml},
                  {"trimite_mail_la", cmd::MailToContact}, {"trim_prof_mail", cmd::MailProfile},
                  {"mn_print_profile", cmd::PrintProfile}, {"mn_exp_vcard", cmd::ExportVcard}};
    menu->addSeparator();
    for (const auto& entry : others) {
        QAction* action =
            menu->addAction(program_icon(command_icon_file(entry.id)), lang(QString::fromLatin1(entry.key)));
        action->setData(entry.id);
        // Copying all details needs only a contact; the other commands also need command_available
        // to allow them.
        bool enabled = id_ != 0 && (entry.id == cmd::CopyAllDetails || command_available(entry.id));
        if (entry.id == cmd::MailToContact)
            enabled = enabled && mailAddress() != kNone && !mailAddress().isEmpty();
        action->setEnabled(enabled);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { emit commandTriggered(id); });
    }
    return menu;
}

void ContactDetailsPanel::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is shown without blocking and WA_DeleteOnClose deletes it once it closes, so menus
    // built on each right click do not pile up.
    QMenu* menu = buildMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ContactDetailsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on the photo copies the card and is consumed; other events, and double clicks
    // with no contact, go on to the base class.
    if (watched == picture_ && event->type() == QEvent::MouseButtonDblClick && id_ != 0) {
        QApplication::clipboard()->setText(cardText());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pinvara
