/*
 * Moves items between server text and local database rows, for one address book or one set of
 * calendars chosen at construction. `render` turns an item's linked rows into vCard or iCalendar
 * text. `apply` writes a received item into rows: it matches existing rows by link, UID or kind,
 * inserts the rest and deletes leftovers, and reports which kinds changed. `keepConflicts` stores
 * the local side of field conflicts as text in the item's row or in a new note. `withServerExtras`
 * carries server vCard lines that the local record does not hold back into an outgoing card.
 * `sameContent` pairs a received item with an unlinked local row by a name-and-date key. The ICS
 * writer, the holiday id view and the content index are filled on first use and then kept, so one
 * instance serves one pass over one database.
 */
#include "local_rows.h"

#include "core/language.h"
#include "exchange/contact_card.h"
#include "exchange/ics_component_out.h"
#include "exchange/ics_components.h"
#include "exchange/ics_import.h"
#include "exchange/ics_item.h"
#include "exchange/vcard_writer.h"
#include "records/contact.h"
#include "records/contact_group.h"
#include "records/event.h"
#include "records/holiday.h"
#include "records/note.h"
#include "records/sync_account.h"
#include "records/task.h"
#include "store/database.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace pinvara {

namespace {

// The placeholder `savePhoto` returns on failure, and that `keepConflicts` treats like an empty
// text.
constexpr char kNone[] = "-";

// Writes the record into row `id`, or into a new row when `id` is 0 (and sets it); true when that
// changed anything.
template <typename Record>
bool storeRow(Database& db, Record record, qint64& id, Record (*read)(Database&, qint64, bool*),
              bool (*update)(Database&, const Record&), qint64 (*insert)(Database&, const Record&))
{
    // A zero id means no row yet: the record is inserted and the new id is handed back through
    // `id`.
    if (!id) {
        id = insert(db, record);
        return true;
    }
    // The id is set before comparing, so a record equal in every field to the stored row reports
    // no change and skips the update.
    record.id = id;
    if (read(db, id, nullptr) == record)
        return false;
    update(db, record);
    return true;
}

unsigned roleOf(CalendarItemKind kind)
{
    // One bit per kind, matching the `roles` mask and `changedRoles`; the kind whose enum value is
    // 3 gives 8.
    return 1u << static_cast<int>(kind);
}

QString folded(const QString& text)
{
    // "  Ana   Pop " and "ana pop" give the same text, so content keys ignore case and extra
    // spaces.
    return text.simplified().toCaseFolded();
}

// The picture's bytes in a file of its own in the contacts' folder; its name, or "-" when it could
// not be written.
QString savePhoto(const QByteArray& bytes)
{
    // Bytes that begin like a PNG file are saved as ".png", anything else as ".jpg".
    const bool png = bytes.startsWith("\x89PNG");
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + (png ? ".png" : ".jpg");
    QDir().mkpath(contact_files_dir());
    QSaveFile file(contact_picture_path(name));
    // QSaveFile replaces the file only on commit, so a failed write leaves nothing half written;
    // the random name never overwrites another picture.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QString::fromLatin1(kNone);
    return name;
}

QString unfoldedText(const QByteArray& text)
{
    QByteArray unfolded = text;
    // Removes the line break and the leading space or tab of each continuation line, for both CRLF
    // and bare LF breaks.
    unfolded.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
    return QString::fromUtf8(unfolded);
}

// Of a content line: the property name without its group ("item1.TEL" -> "TEL"), upper case, and
// its parameters as written.
QString propertyName(const QString& line, QString* parameters)
{
    int end = 0;
    bool quoted = false;
    // The name ends at the first colon outside quotes, so a quoted parameter value holding a colon
    // does not cut the line early.
    for (; end < line.size(); ++end) {
        const QChar c = line[end];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ':')
            break;
    }
    const QString head = line.left(end);
    const int semicolon = head.indexOf(';');
    QString name = semicolon < 0 ? head : head.left(semicolon);
    if (parameters)
        *parameters = semicolon < 0 ? QString() : head.mid(semicolon + 1).toUpper();
    // "item1.TEL;TYPE=CELL:123" gives "TEL", with parameters "TYPE=CELL".
    const int dot = name.lastIndexOf('.');
    return (dot < 0 ? name : name.mid(dot + 1)).toUpper();
}

// The phone a TEL line fills here: 1 home, 2 mobile, 3 work, 0 one that stays the server's (fax,
// pager, ...).
int phoneSlot(const QString& parameters)
{
    // The parameters arrive upper-cased and are matched as substrings. CELL is checked first, so
    // "TYPE=CELL,WORK" counts as the mobile slot.
    if (parameters.contains(QLatin1String("CELL")))
        return 2;
    if (parameters.contains(QLatin1String("FAX")) || parameters.contains(QLatin1String("PAGER")) ||
        parameters.contains(QLatin1String("TEXTPHONE")) || parameters.contains(QLatin1String("VIDEO")))
        return 0;
    if (parameters.contains(QLatin1String("WORK")))
        return 3;
    return 1;
}

} // namespace

QByteArray comparable_text(const QByteArray& text)
{
    // Drops the lines that only record when or by what the text was written, so two renderings of
    // an unchanged item compare equal.
    QList<QByteArray> kept;
    for (const QByteArray& line : text.split('\n')) {
        if (line.startsWith("REV:") || line.startsWith("REV;") || line.startsWith("DTSTAMP:") ||
            line.startsWith("DTSTAMP;") || line.startsWith("PRODID:"))
            continue;
        kept.append(line);
    }
    return kept.join('\n');
}

LocalRows::LocalRows(Database& db, bool addressBook, const QDateTime& now)
    : db_(db), addressBook_(addressBook), now_(now)
{
}

LocalRows::~LocalRows() = default;

QByteArray LocalRows::render(const QList<SyncLink>& rows)
{
    // Only an item backed by exactly one row is rendered here; any other count gives an empty
    // text.
    if (rows.size() != 1)
        return QByteArray();
    const SyncLink& row = rows.first();
    if (addressBook_) {
        bool found = false;
        const Contact contact = read_contact(db_, row.rowId, &found);
        if (!found)
            return QByteArray();
        bool missing = false;
        // The photo's bytes are read from its file so the card carries the picture itself.
        const QByteArray photo = read_contact_photo(contact, &missing);
        return contact_card_text(contact, uid(row), photo, now_);
    }
    // The writer is made on first use and reused for every later item of this instance.
    if (!writer_)
        writer_ = std::make_unique<IcsItemWriter>(db_, now_);
    return writer_->text(row.kind, row.rowId);
}

QString LocalRows::uid(const SyncLink& row)
{
    return calendar_uid(db_, row.kind, row.rowId);
}

QString LocalRows::name(const SyncLink& row)
{
    switch (row.kind) {
    case CalendarItemKind::kBirthday:
        return contact_name(db_, row.rowId);
    case CalendarItemKind::kEvent:
        return event_name(db_, row.rowId);
    case CalendarItemKind::kHoliday:
        return holiday_name(db_, row.rowId);
    case CalendarItemKind::kTask:
        return read_task(db_, row.rowId).nume;
    case CalendarItemKind::kNote:
        return read_note(db_, row.rowId).titlu;
    }
    return QString();
}

AppliedItem LocalRows::apply(const QByteArray& text, const QList<SyncLink>& rows, unsigned roles)
{
    // Rows deleted locally since they were linked are dropped, so they are neither matched nor
    // deleted again.
    QList<SyncLink> current;
    for (const SyncLink& row : rows)
        if (calendar_row_exists(db_, row.kind, row.rowId))
            current.append(row);
    return addressBook_ ? applyCard(text, current) : applyCalendar(text, current, roles);
}

// One contact: the row of the item, else the one holding the card's UID, else a new one.
AppliedItem LocalRows::applyCard(const QByteArray& text, const QList<SyncLink>& current)
{
    AppliedItem applied;
    ContactCard card = read_contact_card(text);
    // An unreadable card sets only the skip reason; `ok` stays false.
    if (!card.ok) {
        applied.skipReason = lang("sync_err_vcard");
        return applied;
    }
    applied.name = card.contact.nume;
    // The first linked row is used. Failing that, a row whose stored UID equals the card's, but
    // only when that row is a contact.
    qint64 id = current.isEmpty() ? 0 : current.first().rowId;
    if (!id && !card.uid.isEmpty())
        if (const auto identity = find_calendar_uid(db_, card.uid);
            identity && identity->kind == CalendarItemKind::kBirthday)
            id = identity->rowId;
    Contact contact = card.contact;
    // A group is a row of this database: another computer's group number means nothing here.
    bool groupHere = false;
    // The card's group number is kept only when a group with that number exists here. Otherwise
    // the old row's group is kept, or 0 for a new contact.
    if (contact.tip_contact)
        read_contact_group(db_, contact.tip_contact, &groupHere);
    if (contact.tip_contact && !groupHere)
        contact.tip_contact = id ? read_contact(db_, id).tip_contact : 0;
    if (id) {
        const Contact old = read_contact(db_, id);
        contact.id = id;
        contact.fisiere = old.fisiere; // attachments stay on this computer
        bool missing = false;
        // An unchanged picture keeps its existing file name. A different one gets a new file, and
        // a card without a picture leaves `poza` as the card gave it.
        if (!card.photo.isEmpty() && read_contact_photo(old, &missing) == card.photo)
            contact.poza = old.poza;
        else if (!card.photo.isEmpty())
            contact.poza = savePhoto(card.photo);
        // Writes only on a real difference, so an unchanged card does not flag contacts as
        // changed.
        if (contact != old) {
            update_contact(db_, contact);
            applied.changedRoles |= kSyncContacts;
        }
    } else {
        if (!card.photo.isEmpty())
            contact.poza = savePhoto(card.photo);
        id = insert_contact(db_, contact);
        applied.changedRoles |= kSyncContacts;
    }
    const SyncLink link{CalendarItemKind::kBirthday, id};
    // The card's UID becomes this contact's identity when it differs from the stored one, carrying
    // over the stored extra value.
    if (!card.uid.isEmpty()) {
        const auto identity = read_calendar_identity(db_, CalendarItemKind::kBirthday, id);
        if (!identity || identity->uid != card.uid) {
            try {
                write_calendar_identity(
                    db_, {CalendarItemKind::kBirthday, id, card.uid, identity ? identity->extra : QString()});
            } catch (const DatabaseError&) {
                // The UID is another row's: this contact keeps its own.
            }
        }
    }
    // Read back rather than taken from the card, so it is the UID the row really holds when the
    // write was refused.
    applied.uid = uid(link);
    applied.rows = {link};
    // Every other row linked to this item is deleted, leaving the item backed by exactly one
    // contact.
    for (const SyncLink& row : current)
        if (row.rowId != id) {
            delete_contact(db_, row.rowId);
            applied.changedRoles |= kSyncContacts;
        }
    applied.ok = true;
    return applied;
}

// The rows of one calendar object: each component's row updated in place where one is there (by its
// UID, else one of the same kind), new rows for the rest, and rows left over deleted.
AppliedItem LocalRows::applyCalendar(const QByteArray& text, const QList<SyncLink>& current, unsigned roles)
{
    AppliedItem applied;
    // Holiday ids are read once per instance, then kept current as holidays are stored below.
    if (!viewRead_) {
        view_.holidayIds = read_ics_database_view(db_).holidayIds;
        viewRead_ = true;
    }
    const IcsImportPlan plan = plan_ics_import(view_, text, lang("sync_lista"), lang("ics_fara_titlu"));
    if (!plan.error.isEmpty()) {
        applied.skipReason = ics_text(
            plan.error, [](const QString& key, const QString& value) { return lang_with_value(key, value); });
        return applied;
    }
    QList<const IcsImportRow*> wanted;
    // Only rows whose kind is in `roles` are stored. If none is, the item is skipped rather than
    // emptying its rows.
    for (const IcsImportRow& row : plan.rows)
        if (roles & roleOf(row.kind))
            wanted.append(&row);
    if (wanted.isEmpty()) {
        applied.skipReason = lang("sync_err_nepotrivit");
        return applied;
    }
    applied.name = wanted.first()->name();
    const auto spans = ics_component_spans(text);
    // The UID of the object's first component, or the first wanted row's UID when no component
    // span is found.
    applied.uid = spans.empty() ? wanted.first()->uid : ics_component_head(text, spans.front()).uid;

    QList<SyncLink> unmatched = current;
    QHash<qint64, QString> anchors;
    // Each wanted row picks its database row in three steps: a linked row of the same kind and
    // UID, then any row here holding that UID with the same kind, then any remaining linked row of
    // the same kind. With event 7 and task 9 linked and a single event arriving under a new UID,
    // step three reuses event 7, and task 9 is deleted at the end.
    for (const IcsImportRow* row : wanted) {
        qint64 id = 0;
        for (qsizetype i = 0; i < unmatched.size() && !id; ++i) {
            const auto identity = read_calendar_identity(db_, unmatched[i].kind, unmatched[i].rowId);
            if (unmatched[i].kind == row->kind && identity && identity->uid == row->uid) {
                id = unmatched[i].rowId;
                unmatched.removeAt(i);
            }
        }
        if (!id)
            if (const auto identity = find_calendar_uid(db_, row->uid);
                identity && identity->kind == row->kind)
                id = identity->rowId;
        for (qsizetype i = 0; i < unmatched.size() && !id; ++i)
            if (unmatched[i].kind == row->kind) {
                id = unmatched[i].rowId;
                unmatched.removeAt(i);
            }
        bool changed = false;
        switch (row->kind) {
        case CalendarItemKind::kEvent:
            changed = storeRow(db_, row->event, id, read_event, update_event, insert_event);
            break;
        case CalendarItemKind::kHoliday: {
            Holiday holiday = row->holiday;
            // The stored anchor is kept, so the comparison in `storeRow` is not upset before the
            // anchor loop sets the right value.
            if (id)
                holiday.extra_t4_id = read_holiday(db_, id).extra_t4_id; // linked again below
            changed = storeRow(db_, holiday, id, read_holiday, update_holiday, insert_holiday);
            // Recorded at once, so later rows and later items of this pass find this holiday by
            // its UID.
            view_.holidayIds.insert(row->uid, id);
            // Anchors are resolved only after every row of the item exists, since the holiday
            // pointed at may come later in the same object.
            if (!row->anchorUid.isEmpty())
                anchors.insert(id, row->anchorUid);
            break;
        }
        case CalendarItemKind::kTask:
            changed = storeRow(db_, row->task, id, read_task, update_task, insert_task);
            break;
        case CalendarItemKind::kNote:
            changed = storeRow(db_, row->note, id, read_note, update_note, insert_note);
            break;
        case CalendarItemKind::kBirthday:
            break;
        }
        if (changed)
            applied.changedRoles |= roleOf(row->kind);
        const CalendarIdentity identity{row->kind, id, row->uid, row->extra};
        // The identity is rewritten only when kind, id, UID or extra differ from what is stored.
        if (read_calendar_identity(db_, row->kind, id) != identity) {
            try {
                write_calendar_identity(db_, identity);
            } catch (const DatabaseError&) {
                // Held by a row of another item: this row keeps its own UID.
            }
        }
        applied.rows.append({row->kind, id});
    }
    // Holidays counted from another holiday point at its row here.
    for (auto it = anchors.cbegin(); it != anchors.cend(); ++it) {
        Holiday holiday = read_holiday(db_, it.key());
        // The anchor UID is looked up among this pass's holidays first, then in the database. When
        // neither has it, the link becomes 0.
        qint64 anchor = view_.holidayIds.value(it.value());
        if (!anchor)
            if (const auto identity = find_calendar_uid(db_, it.value()))
                anchor = identity->rowId;
        if (holiday.extra_t4_id != anchor) {
            holiday.extra_t4_id = anchor;
            update_holiday(db_, holiday);
        }
    }
    // Linked rows that no component claimed are deleted, and their kinds are marked changed.
    remove(unmatched);
    for (const SyncLink& row : unmatched)
        applied.changedRoles |= roleOf(row.kind);
    applied.ok = true;
    return applied;
}

void LocalRows::remove(const QList<SyncLink>& rows)
{
    for (const SyncLink& row : rows) {
        switch (row.kind) {
        case CalendarItemKind::kEvent:
            delete_event(db_, row.rowId);
            break;
        case CalendarItemKind::kHoliday:
            delete_holiday(db_, row.rowId);
            break;
        case CalendarItemKind::kBirthday:
            // A birthday link stands for a contact row, so its contact is deleted.
            delete_contact(db_, row.rowId);
            break;
        case CalendarItemKind::kTask:
            delete_task(db_, row.rowId);
            break;
        case CalendarItemKind::kNote:
            delete_note(db_, row.rowId);
            break;
        }
    }
}

void LocalRows::keepConflicts(const QList<SyncLink>& rows, const QString& name,
                              const QList<FieldConflict>& conflicts)
{
    if (conflicts.isEmpty())
        return;
    QString text = lang("sync_nota_conflict");
    // A field removed on the local side is written as its name plus the localized "removed" text;
    // otherwise each of its local lines follows on its own line.
    for (const FieldConflict& conflict : conflicts) {
        if (conflict.localLines.isEmpty())
            text += QStringLiteral("\r\n") + QString::fromUtf8(conflict.field) + QStringLiteral(": ") +
                    lang("sync_camp_sters");
        for (const QByteArray& line : conflict.localLines)
            text += QStringLiteral("\r\n") + QString::fromUtf8(line);
    }
    const auto appended = [&](const QString& old) {
        // An empty text or "-" is replaced outright. Otherwise the conflict text is added after a
        // blank line.
        return old == QLatin1String(kNone) || old.isEmpty() ? text : old + QStringLiteral("\r\n\r\n") + text;
    };
    // Only an item of one contact, event or note gets the text in its own row. Tasks, holidays and
    // items of several rows get a new note, titled with the item's name and the current time.
    const SyncLink* own = rows.size() == 1 ? &rows.first() : nullptr;
    if (own && own->kind == CalendarItemKind::kBirthday) {
        Contact contact = read_contact(db_, own->rowId);
        contact.detalii = appended(contact.detalii);
        update_contact(db_, contact);
    } else if (own && own->kind == CalendarItemKind::kEvent) {
        Event event = read_event(db_, own->rowId);
        event.descriere = appended(event.descriere);
        update_event(db_, event);
    } else if (own && own->kind == CalendarItemKind::kNote) {
        Note note = read_note(db_, own->rowId);
        note.textnota = appended(note.textnota);
        update_note(db_, note);
    } else {
        Note note;
        note.titlu = lang_with_value("sync_titlu_conflict", name) + QStringLiteral(" ") +
                     now_.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        note.textnota = text;
        note.datainreg = now_;
        insert_note(db_, note);
    }
}

QByteArray LocalRows::withServerExtras(const QByteArray& ours, const QByteArray& server) const
{
    // Only address books have extras. With no server text, the local card goes out unchanged.
    if (!addressBook_ || server.isEmpty())
        return ours;
    static const QStringList kOwnOnce = {QStringLiteral("EMAIL"), QStringLiteral("ADR")};
    static const QStringList kOwn = {
        QStringLiteral("BEGIN"),  QStringLiteral("END"),   QStringLiteral("VERSION"),
        QStringLiteral("PRODID"), QStringLiteral("REV"),   QStringLiteral("UID"),
        QStringLiteral("FN"),     QStringLiteral("N"),     QStringLiteral("BDAY"),
        QStringLiteral("NOTE"),   QStringLiteral("PHOTO"), QStringLiteral("X-YAHOO"),
        QStringLiteral("X-MSN"),  QStringLiteral("X-ICQ"), QStringLiteral("X-AIM")};
    QByteArray extras;
    // Indexed by `phoneSlot`; slot 0 is never marked, so fax, pager and similar numbers always
    // pass through as extras.
    bool phoneSeen[4] = {false, false, false, false};
    QSet<QString> onceSeen;
    for (QString line : unfoldedText(server).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        QString parameters;
        const QString name = propertyName(line, &parameters);
        // Properties the local record writes itself, and the app's own X-PINVARA- lines, are never
        // copied from the server.
        if (kOwn.contains(name) || name.startsWith(QLatin1String("X-PINVARA-")))
            continue;
        if (name == QLatin1String("TEL")) {
            const int slot = phoneSlot(parameters);
            // The first server phone of each local slot is skipped because the local card has its
            // own. A second mobile is kept: CELL 1, CELL 2 and FAX 3 leave 2 and 3 as extras.
            if (slot && !phoneSeen[slot]) {
                phoneSeen[slot] = true;
                continue;
            }
        } else if (kOwnOnce.contains(name) && !onceSeen.contains(name)) {
            onceSeen.insert(name);
            continue;
        }
        extras += folded_line(line.toUtf8());
    }
    if (extras.isEmpty())
        return ours;
    QByteArray text = ours;
    // Extras go just before the last END:VCARD; a text without one is returned as it was.
    const qsizetype end = text.lastIndexOf("END:VCARD");
    if (end < 0)
        return ours;
    text.insert(end, extras);
    return text;
}

QString LocalRows::contentKey(const SyncLink& row)
{
    // The same key form that `sameContent` builds from received text. Contacts get no kind prefix,
    // since an instance indexes only contacts or only calendar rows.
    switch (row.kind) {
    case CalendarItemKind::kBirthday: {
        const Contact c = read_contact(db_, row.rowId);
        return folded(c.nume) + '|' + c.data.toString(Qt::ISODate) + '|' + c.an;
    }
    case CalendarItemKind::kEvent: {
        const Event e = read_event(db_, row.rowId);
        return QStringLiteral("1|") + folded(e.denumire) + '|' + e.data.toString(Qt::ISODate);
    }
    case CalendarItemKind::kHoliday: {
        const Holiday h = read_holiday(db_, row.rowId);
        return QStringLiteral("2|") + folded(h.denumire) + '|' + h.data.toString(Qt::ISODate);
    }
    case CalendarItemKind::kTask: {
        const Task t = read_task(db_, row.rowId);
        return QStringLiteral("4|") + folded(t.nume) + '|' + folded(t.nume_lista);
    }
    case CalendarItemKind::kNote:
        // Notes give an empty key, so they are never indexed or paired.
        break;
    }
    return QString();
}

std::optional<SyncLink> LocalRows::sameContent(const QByteArray& text, const QList<SyncLink>& candidates)
{
    // The index is built from the candidates of the first call only, and later candidate lists are
    // ignored. The first row seen keeps each key.
    if (!contentIndexed_) {
        for (const SyncLink& row : candidates) {
            const QString key = contentKey(row);
            if (!key.isEmpty() && !byContent_.contains(key))
                byContent_.insert(key, row);
        }
        contentIndexed_ = true;
    }
    QString key;
    if (addressBook_) {
        const ContactCard card = read_contact_card(text);
        if (!card.ok)
            return std::nullopt;
        key =
            folded(card.contact.nume) + '|' + card.contact.data.toString(Qt::ISODate) + '|' + card.contact.an;
    } else {
        const IcsImportPlan plan = plan_ics_import(view_, text, lang("sync_lista"), lang("ics_fara_titlu"));
        // Only a calendar object that plans into exactly one row can be paired.
        if (!plan.error.isEmpty() || plan.rows.size() != 1)
            return std::nullopt;
        const IcsImportRow& row = plan.rows.first();
        switch (row.kind) {
        case CalendarItemKind::kEvent:
            key = QStringLiteral("1|") + folded(row.event.denumire) + '|' +
                  row.event.data.toString(Qt::ISODate);
            break;
        case CalendarItemKind::kHoliday:
            key = QStringLiteral("2|") + folded(row.holiday.denumire) + '|' +
                  row.holiday.data.toString(Qt::ISODate);
            break;
        case CalendarItemKind::kTask:
            key = QStringLiteral("4|") + folded(row.task.nume) + '|' + folded(row.task.nume_lista);
            break;
        default:
            return std::nullopt;
        }
    }
    const auto found = byContent_.find(key);
    if (found == byContent_.end())
        return std::nullopt;
    const SyncLink row = *found;
    // The pair is removed from the index, so a local row is matched to at most one received item.
    byContent_.erase(found);
    return row;
}

bool LocalRows::exists(const SyncLink& row)
{
    // True only while the linked row is still present in the database.
    return calendar_row_exists(db_, row.kind, row.rowId);
}

} // namespace pinvara
