#pragma once

#include "core/setting_defaults.h"

#include <QDateTime>
#include <QRect>
#include <QString>

namespace pinvara {

// The process-wide settings record, read at start and written whole by the options dialog.
// Field names are the value names in the settings store.
// The archive password every installation starts with, so that archives move between installations.
// It keeps out nobody who has the program; the user may choose another in the options.
inline const QString kDefaultArchivePassword = QStringLiteral("EDL~axhvvfmn~Ijoh");

struct Settings {
    bool startup = false;
    bool minimize = false;
    bool splash = false;
    QString language;
    // Not in the settings store: kept in db_ver. Holds the stored form, never the clear text: empty
    // when there is no password, else its hash (see store/user_password.h).
    QString user_password;
    bool clip_azi = false;
    int clip_azi_timp = 0;
    bool clip_soon = false;
    int clip_soon_timp = 0;
    bool popup_ora_fixa = false;
    int popup_ora_fixa_timp = 0;
    bool popup_evenimente = false;
    int popup_evenimente_timp = 0;
    bool popup_evenimente_repetare = false;
    int popup_evenimente_repetare_ore = 0;
    // Where notices show: 0 the desktop's notifications where it has them (always under
    // Wayland), else the program's own window; 1 the desktop's; 2 the program's own window.
    int notice_style = 0;
    bool sterge_evenim_singulare = false;
    int nr_zile_avertizare_sarbatori = 0;
    bool afiseaza_detalii_html = false;
    int format_data = 0;
    bool verifica_vers_noua = false;
    bool wallpaper = false;
    bool det_import_outlook = false;
    bool highlight_date = false;
    // The wallpaper's control key: a 64-bit digest, kept as decimal text.
    qint64 cheie_control = 0;
    QString link_site;
    QString link_update;
    QDateTime ultima_verificare_update;
    bool afiseaza_warning_rezolutie = false;
    QString ultima_versiune_disp;
    bool afiseaza_tooltip = false;
    QString user_dir;
    bool afiseaza_calendar_form = false;
    bool trimite_statisitici = false;
    int backup_interval = 0;
    bool backup_pastreaza_1_copie = false;
    QString backup_path;
    bool warning_tray = false;
    int week_start = 0;
    int phone_order = 0;
    int mail_order = 0;
    bool feedback = false;
    QDateTime feedback_date;
    bool video = false;
    bool ascunde_ev_vechi = false;
    // Key of the encrypted database; kept as a setting rather than built into the program.
    QString db_key;
    // The single-byte Windows code page that scrambled passwords and holiday packages count
    // characters in (1252 western, 1250 central European, 1251 Cyrillic, ...).
    int code_page = 1252;
    // The desktop picture the user had before the wallpaper calendar replaced it; it comes back
    // when the calendar is switched off.
    QString wallpaper_original;
    // Password of database archives and backups; a setting rather than built into the program.
    QString archive_password;
    // The hour "until tomorrow morning" brings a snoozed reminder back.
    int snooze_morning_hour = kDefaultSnoozeMorningHour;
    // Notices wait from quiet_from to quiet_to (whole hours; over midnight when from > to).
    bool quiet_hours = false;
    int quiet_from = kDefaultQuietFromHour;
    int quiet_to = kDefaultQuietToHour;
    // Sync with the servers every sync_minutes (0: only on demand) and once at start.
    int sync_minutes = kDefaultSyncMinutes;
    bool sync_at_start = true;
};

// The record every part of the program reads.
Settings& settings();

// Writes the first-run values; `language` only when it does not exist yet.
void write_default_settings();
// Fills the record from the settings store; a value that does not convert leaves its field as it
// was, except for the fields with a default-when-missing, which take that default.
void read_settings();
// Writes every field of the record (the user password is saved by the store layer).
void save_settings_record();
// Writes cheie_control alone.
void save_control_key();

// The default user folder: the documents folder + "My Pinvara Files".
QString default_user_dir();
// The user folder a run works in: the configured one when it names an existing folder, else (no
// setting, an empty one, or a folder that has gone) the default folder, which may not exist yet.
QString user_folder_to_use(const QString& configured);

// First-run default of the site address; a deployment value.
QString default_site_url();

// Conversions of the settings store: Booleans "True"/"False", dates as ISO text (a legacy
// locale-formatted date still reads).
QString bool_text(bool value);
bool parse_bool(const QString& text, bool* ok);
QString date_time_text(const QDateTime& value);
QDateTime parse_date_time(const QString& text);

// The five 16-bit usage counters. A counter stops at 32767 instead of overflowing.
enum class Counter { Click, Intern, Start, Autostart, Inchideri };
int read_counter(Counter counter);
// Adds one, saves it and returns the new value.
int increment_counter(Counter counter);
void read_counters();
int counter_value(Counter counter);

inline int read_click()
{
    return read_counter(Counter::Click);
}
inline int read_intern()
{
    return read_counter(Counter::Intern);
}
inline int read_start()
{
    return read_counter(Counter::Start);
}
inline int read_autostart()
{
    return read_counter(Counter::Autostart);
}
inline int read_inchideri()
{
    return read_counter(Counter::Inchideri);
}
inline void save_click()
{
    increment_counter(Counter::Click);
}
inline void save_click_intern()
{
    increment_counter(Counter::Intern);
}
inline void save_start()
{
    increment_counter(Counter::Start);
}
inline void save_autostart()
{
    increment_counter(Counter::Autostart);
}
inline void save_inchideri()
{
    increment_counter(Counter::Inchideri);
}

// Main window geometry as stored (pixels here; the store keeps twips, 1/1440 inch).
struct WindowGeometry {
    QRect rect;
    QSize screen;
    bool maximized = false;
};
// Reads the seven xy_ values; missing ones take the values of `current`.
WindowGeometry read_window_geometry(const WindowGeometry& current);
void salveaza_pozitie_fereastra(const WindowGeometry& geometry);
// What seteaza_pozitie_fereastra applies: the stored rectangle only when the screen size is the
// same as when it was saved; otherwise the window keeps its current rectangle.
WindowGeometry seteaza_pozitie_fereastra(const WindowGeometry& current);

// Column widths of the seven lists ("grid_0" .. "grid_6"), numbers separated by "*".
QString read_grid_widths(int list);
void write_grid_widths(int list, const QString& widths);

} // namespace pinvara
