-- The empty database of a new user folder. Dates are ISO text ("YYYY-MM-DD",
-- "YYYY-MM-DD HH:MM:SS"), Yes/No is 0/1, "-" stands for "no value" in text fields.
-- The indexes are declared in src/store/schema_indexes.cpp: the template gets them from there, and
-- databases made before an index existed gain it when they are checked.

CREATE TABLE nume (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nume TEXT NOT NULL DEFAULT '',
    data TEXT,
    an TEXT NOT NULL DEFAULT '0',
    aniversare INTEGER NOT NULL DEFAULT 0,
    alarma TEXT,
    adresa TEXT NOT NULL DEFAULT '-',
    telefon TEXT NOT NULL DEFAULT '-',
    mobil TEXT NOT NULL DEFAULT '-',
    tel_servici TEXT NOT NULL DEFAULT '-',
    mail TEXT NOT NULL DEFAULT '-',
    im_yahoo TEXT NOT NULL DEFAULT '-',
    im_msn TEXT NOT NULL DEFAULT '-',
    im_icq TEXT NOT NULL DEFAULT '-',
    im_aim TEXT NOT NULL DEFAULT '-',
    custom1 TEXT NOT NULL DEFAULT '-',
    detalii TEXT NOT NULL DEFAULT '-',
    tip_contact INTEGER NOT NULL DEFAULT 0,
    poza TEXT NOT NULL DEFAULT '-',
    fisiere TEXT NOT NULL DEFAULT '-'
);

CREATE TABLE categ (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    tx TEXT NOT NULL DEFAULT '',
    culoare INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE sarbatori (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    denumire TEXT NOT NULL DEFAULT '',
    data TEXT,
    tip INTEGER NOT NULL DEFAULT 1,
    t1 INTEGER NOT NULL DEFAULT 0,
    t2 INTEGER NOT NULL DEFAULT 0,
    t3 INTEGER NOT NULL DEFAULT 0,
    t4 INTEGER NOT NULL DEFAULT 0,
    t5 INTEGER NOT NULL DEFAULT 0,
    extra_t1 INTEGER NOT NULL DEFAULT 0,
    extra_t5 INTEGER NOT NULL DEFAULT 0,
    extra_t4_id INTEGER NOT NULL DEFAULT 0,
    extra_t4_data TEXT NOT NULL DEFAULT '2000-01-01',
    random TEXT NOT NULL DEFAULT '-'
);

CREATE TABLE eveniment_tx (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    denumire TEXT NOT NULL DEFAULT '',
    data TEXT,
    tip INTEGER NOT NULL DEFAULT 6,
    repetare INTEGER NOT NULL DEFAULT 0,
    descriere TEXT NOT NULL DEFAULT '-',
    alarma INTEGER NOT NULL DEFAULT 0,
    data_sf TEXT NOT NULL DEFAULT '1980-01-01',
    are_sf INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE todo (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    nume TEXT NOT NULL DEFAULT '',
    status INTEGER NOT NULL DEFAULT 1,
    datainreg TEXT,
    nume_lista TEXT NOT NULL DEFAULT '',
    repetare INTEGER NOT NULL DEFAULT 0,
    tip_repetare INTEGER NOT NULL DEFAULT 0,
    afiseaza INTEGER NOT NULL DEFAULT 1,
    alert_task INTEGER NOT NULL DEFAULT 0,
    tot_repetari INTEGER NOT NULL DEFAULT 0,
    tot_rezolvari INTEGER NOT NULL DEFAULT 0,
    ultima_data TEXT NOT NULL DEFAULT '2000-01-01',
    completed INTEGER NOT NULL DEFAULT 0,
    -- The day a recurring task's rhythm was set on; datainreg can be a clamped day (28 February
    -- for a task on the 31st). Empty until the first reset: datainreg's own day then.
    zi_repetare TEXT
);

CREATE TABLE notes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    titlu TEXT NOT NULL DEFAULT '',
    textnota TEXT NOT NULL DEFAULT '',
    datainreg TEXT
);

CREATE TABLE curent (
    nume TEXT,
    data TEXT,
    id INTEGER,
    tip INTEGER,
    extra TEXT NOT NULL DEFAULT ''
);

CREATE TABLE custom (
    custom1_enable INTEGER NOT NULL DEFAULT 0,
    custom1 TEXT NOT NULL DEFAULT '',
    custom1_replace INTEGER NOT NULL DEFAULT 0,
    custom1_afis INTEGER NOT NULL DEFAULT 0,
    custom1_show_nn INTEGER NOT NULL DEFAULT 0
);
INSERT INTO custom DEFAULT VALUES;

CREATE TABLE db_ver (
    db_ver INTEGER NOT NULL,
    db_pass TEXT NOT NULL DEFAULT ''
);

CREATE TABLE timeonline (
    data TEXT NOT NULL,
    timp INTEGER NOT NULL DEFAULT 0,
    activ INTEGER NOT NULL DEFAULT 0
);

-- The iCalendar identity of a row: its UID, kept so that every export gives the same UID and an
-- import recognises what it added before, and the properties of an imported component that Pinvara
-- does not model (unfolded content lines, CRLF-separated), written back unchanged on export.
-- kind: 1 event, 2 holiday, 3 birthday (of the contact row_id), 4 task, 5 note.
-- Databases made before it existed gain it, and its triggers, when they are checked.
CREATE TABLE ical_uid (
    kind INTEGER NOT NULL,
    row_id INTEGER NOT NULL,
    uid TEXT NOT NULL UNIQUE,
    extra TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (kind, row_id)
);
CREATE TRIGGER ical_uid_eveniment AFTER DELETE ON eveniment_tx
    BEGIN DELETE FROM ical_uid WHERE kind = 1 AND row_id = old.id; END;
CREATE TRIGGER ical_uid_sarbatori AFTER DELETE ON sarbatori
    BEGIN DELETE FROM ical_uid WHERE kind = 2 AND row_id = old.id; END;
CREATE TRIGGER ical_uid_nume AFTER DELETE ON nume
    BEGIN DELETE FROM ical_uid WHERE kind = 3 AND row_id = old.id; END;
CREATE TRIGGER ical_uid_todo AFTER DELETE ON todo
    BEGIN DELETE FROM ical_uid WHERE kind = 4 AND row_id = old.id; END;
CREATE TRIGGER ical_uid_notes AFTER DELETE ON notes
    BEGIN DELETE FROM ical_uid WHERE kind = 5 AND row_id = old.id; END;

-- Reminders put off (tip as in curent: 1 birthday, 2 holiday, 3 event, 4 task), answered "done"
-- for a day, and the last moment the program ran. Databases made before they existed gain them
-- when they are checked.
CREATE TABLE snoozed_reminder (
    tip INTEGER NOT NULL,
    row_id INTEGER NOT NULL,
    day TEXT,
    name TEXT NOT NULL DEFAULT '',
    until TEXT NOT NULL,
    PRIMARY KEY (tip, row_id)
);
CREATE TABLE reminder_done (
    tip INTEGER NOT NULL,
    row_id INTEGER NOT NULL,
    day TEXT NOT NULL,
    PRIMARY KEY (tip, row_id, day)
);
CREATE TABLE reminder_mark (name TEXT PRIMARY KEY, at TEXT);
CREATE TRIGGER snoozed_reminder_nume AFTER DELETE ON nume
    BEGIN DELETE FROM snoozed_reminder WHERE tip = 1 AND row_id = old.id; END;
CREATE TRIGGER snoozed_reminder_sarbatori AFTER DELETE ON sarbatori
    BEGIN DELETE FROM snoozed_reminder WHERE tip = 2 AND row_id = old.id; END;
CREATE TRIGGER snoozed_reminder_eveniment AFTER DELETE ON eveniment_tx
    BEGIN DELETE FROM snoozed_reminder WHERE tip = 3 AND row_id = old.id; END;
CREATE TRIGGER snoozed_reminder_todo AFTER DELETE ON todo
    BEGIN DELETE FROM snoozed_reminder WHERE tip = 4 AND row_id = old.id; END;

-- Sync with calendar and address-book servers. An account as the user set it up (the password is
-- never here), the collections it maps (roles: bits of ical_uid.kind that travel there; the token of
-- the last incremental sync), each item the server holds (its address, ETag, the text the server had
-- and the text of the local rows at the last sync, the base of the next merge), and the local rows of
-- each item. A local edit marks the row's link `dirty` through the triggers below; a deleted row
-- leaves its link behind, so the deletion reaches the server before the item is forgotten.
-- Databases made before they existed gain them when they are checked.
CREATE TABLE sync_account (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    url TEXT NOT NULL,
    user TEXT NOT NULL DEFAULT '',
    password_command TEXT NOT NULL DEFAULT '',
    allow_http INTEGER NOT NULL DEFAULT 0,
    trusted_cert TEXT NOT NULL DEFAULT ''
);
CREATE TABLE sync_collection (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    account_id INTEGER NOT NULL,
    url TEXT NOT NULL,
    roles INTEGER NOT NULL,
    sync_token TEXT NOT NULL DEFAULT '',
    UNIQUE (account_id, url)
);
CREATE TABLE sync_item (
    collection_id INTEGER NOT NULL,
    href TEXT NOT NULL,
    uid TEXT NOT NULL DEFAULT '',
    etag TEXT NOT NULL DEFAULT '',
    server_text BLOB NOT NULL DEFAULT '',
    base_text BLOB NOT NULL DEFAULT '',
    PRIMARY KEY (collection_id, href)
);
CREATE TABLE sync_row (
    kind INTEGER NOT NULL,
    row_id INTEGER NOT NULL,
    collection_id INTEGER NOT NULL,
    href TEXT NOT NULL,
    dirty INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (kind, row_id, collection_id)
);
CREATE TRIGGER sync_row_eveniment AFTER UPDATE ON eveniment_tx
    BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 1 AND row_id = new.id; END;
CREATE TRIGGER sync_row_sarbatori AFTER UPDATE ON sarbatori
    BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 2 AND row_id = new.id; END;
CREATE TRIGGER sync_row_nume AFTER UPDATE ON nume
    BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 3 AND row_id = new.id; END;
CREATE TRIGGER sync_row_todo AFTER UPDATE ON todo
    BEGIN UPDATE sync_row SET dirty = 1 WHERE kind = 4 AND row_id = new.id; END;
