/*
 * Maps the Settings record to string values in the settings store through one table, kSettings,
 * which pairs each value name with its member and two optional default makers.
 * write_default_settings writes the first-run defaults in one batch; read_settings converts each
 * stored text into its member by type, using the missing-value default when the store has none;
 * save_settings_record writes every member back as text. Beside the record, the file keeps use
 * counters cached in a static array, the main window's geometry in twips and the grid column
 * widths, all stored as plain text.
 */
#include "settings.h"

#include "core/setting_defaults.h"

#include "app_paths.h"
#include "clock.h"
#include "log.h"
#include "registry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <array>
#include <variant>

namespace pinvara {

namespace {

using Field = std::variant<bool Settings::*, int Settings::*, qint64 Settings::*, QString Settings::*,
                           QDateTime Settings::*>;
using MakeText = QString (*)();

// One row of the record: its value name, the member, what the first run writes (nullptr: nothing)
// and what a missing value gives (nullptr: the field keeps its value).
struct SettingDef {
    const char* name;
    // The member as one of five pointer types; assign and toText pick the conversion from the
    // alternative it holds.
    Field field;
    MakeText firstRun;
    MakeText whenMissing;
};

QString textTrue()
{
    return "True";
}
QString textFalse()
{
    return "False";
}
QString text0()
{
    return "0";
}
QString text1()
{
    return "1";
}
QString text3()
{
    return "3";
}
QString text4()
{
    return "4";
}
QString text5()
{
    return "5";
}
QString text15()
{
    return "15";
}
QString textEmpty()
{
    return QString();
}
QString textEnglish()
{
    return "english";
}
QString textSite()
{
    return default_site_url();
}
QString textUpdate()
{
    return default_site_url() + "ver.php";
}
// Ten days before the app clock's current time, in the yyyy-MM-dd HH:mm:ss form; computed each
// time it is called.
QString textTenDaysAgo()
{
    return date_time_text(appClock().now().addDays(-10));
}
QString textFiveYearsAgo()
{
    return date_time_text(appClock().now().addYears(-5));
}
QString textUserDir()
{
    return default_user_dir();
}
QString textDbKey()
{
    return QString::fromLatin1(kDefaultDatabaseKey);
}
QString text1252()
{
    return "1252";
}
QString textArchivePassword()
{
    return kDefaultArchivePassword;
}
QString textSnoozeMorning()
{
    return QString::number(kDefaultSnoozeMorningHour);
}
QString textQuietFrom()
{
    return QString::number(kDefaultQuietFromHour);
}
QString textQuietTo()
{
    return QString::number(kDefaultQuietToHour);
}
QString textSyncMinutes()
{
    return QString::number(kDefaultSyncMinutes);
}

// The record in its order.
const std::array kSettings = {
    SettingDef{"startup", &Settings::startup, textTrue, nullptr},
    SettingDef{"minimize", &Settings::minimize, textTrue, nullptr},
    SettingDef{"splash", &Settings::splash, textTrue, nullptr},
    SettingDef{"language", &Settings::language, textEnglish, textEnglish},
    SettingDef{"clip_azi", &Settings::clip_azi, textTrue, nullptr},
    SettingDef{"clip_azi_timp", &Settings::clip_azi_timp, text1, nullptr},
    SettingDef{"clip_soon", &Settings::clip_soon, textTrue, nullptr},
    SettingDef{"clip_soon_timp", &Settings::clip_soon_timp, text5, nullptr},
    SettingDef{"popup_ora_fixa", &Settings::popup_ora_fixa, textTrue, nullptr},
    SettingDef{"popup_ora_fixa_timp", &Settings::popup_ora_fixa_timp, text5, nullptr},
    SettingDef{"popup_evenimente", &Settings::popup_evenimente, textTrue, nullptr},
    SettingDef{"popup_evenimente_timp", &Settings::popup_evenimente_timp, text15, nullptr},
    SettingDef{"popup_evenimente_repetare", &Settings::popup_evenimente_repetare, textTrue, nullptr},
    SettingDef{"popup_evenimente_repetare_ore", &Settings::popup_evenimente_repetare_ore, text3, nullptr},
    SettingDef{"notice_style", &Settings::notice_style, nullptr, text0},
    SettingDef{"sterge_evenim_singulare", &Settings::sterge_evenim_singulare, textFalse, nullptr},
    SettingDef{"nr_zile_avertizare_sarbatori", &Settings::nr_zile_avertizare_sarbatori, text4, nullptr},
    SettingDef{"afiseaza_detalii_html", &Settings::afiseaza_detalii_html, textTrue, nullptr},
    SettingDef{"format_data", &Settings::format_data, text1, nullptr},
    SettingDef{"verifica_vers_noua", &Settings::verifica_vers_noua, textTrue, nullptr},
    SettingDef{"wallpaper", &Settings::wallpaper, textFalse, nullptr},
    SettingDef{"det_import_outlook", &Settings::det_import_outlook, textTrue, nullptr},
    SettingDef{"highlight_date", &Settings::highlight_date, textTrue, nullptr},
    SettingDef{"cheie_control", &Settings::cheie_control, text0, nullptr},
    SettingDef{"link_site", &Settings::link_site, textSite, nullptr},
    SettingDef{"link_update", &Settings::link_update, textUpdate, nullptr},
    SettingDef{"ultima_verificare_update", &Settings::ultima_verificare_update, textTenDaysAgo, nullptr},
    SettingDef{"afiseaza_warning_rezolutie", &Settings::afiseaza_warning_rezolutie, textTrue, nullptr},
    // Empty until a check has answered ("0": no newer version, "-1": the check failed).
    SettingDef{"ultima_versiune_disp", &Settings::ultima_versiune_disp, textEmpty, nullptr},
    SettingDef{"afiseaza_tooltip", &Settings::afiseaza_tooltip, textTrue, nullptr},
    // Every path of the user's files is built from it: never from the text "Not Found".
    SettingDef{"user_dir", &Settings::user_dir, textUserDir, textUserDir},
    SettingDef{"afiseaza_calendar_form", &Settings::afiseaza_calendar_form, textTrue, nullptr},
    // Nothing is sent until the user says yes to the first start's question.
    SettingDef{"trimite_statisitici", &Settings::trimite_statisitici, textFalse, nullptr},
    SettingDef{"backup_interval", &Settings::backup_interval, text0, nullptr},
    SettingDef{"backup_pastreaza_1_copie", &Settings::backup_pastreaza_1_copie, textTrue, nullptr},
    // Written empty: the defaults are written before the user folder is known.
    SettingDef{"backup_path", &Settings::backup_path, textEmpty, nullptr},
    SettingDef{"warning_tray", &Settings::warning_tray, textTrue, nullptr},
    SettingDef{"week_start", &Settings::week_start, nullptr, text0},
    SettingDef{"phone_order", &Settings::phone_order, nullptr, text0},
    SettingDef{"mail_order", &Settings::mail_order, nullptr, text0},
    SettingDef{"feedback", &Settings::feedback, nullptr, textFalse},
    SettingDef{"feedback_date", &Settings::feedback_date, nullptr, textFiveYearsAgo},
    SettingDef{"video", &Settings::video, nullptr, textFalse},
    SettingDef{"ascunde_ev_vechi", &Settings::ascunde_ev_vechi, nullptr, textTrue},
    SettingDef{"db_key", &Settings::db_key, nullptr, textDbKey},
    SettingDef{"code_page", &Settings::code_page, nullptr, text1252},
    // The user's own desktop picture, kept when the wallpaper calendar first replaces it.
    SettingDef{"wallpaper_original", &Settings::wallpaper_original, nullptr, nullptr},
    SettingDef{"archive_password", &Settings::archive_password, nullptr, textArchivePassword},
    SettingDef{"snooze_morning_hour", &Settings::snooze_morning_hour, nullptr, textSnoozeMorning},
    SettingDef{"quiet_hours", &Settings::quiet_hours, nullptr, textFalse},
    SettingDef{"quiet_from", &Settings::quiet_from, nullptr, textQuietFrom},
    SettingDef{"quiet_to", &Settings::quiet_to, nullptr, textQuietTo},
    SettingDef{"sync_minutes", &Settings::sync_minutes, nullptr, textSyncMinutes},
    SettingDef{"sync_at_start", &Settings::sync_at_start, nullptr, textTrue},
};

// The one record settings() returns; read_settings fills it in place.
Settings theSettings;

// Converts and stores; false (field untouched) when the text does not convert.
bool assign(Settings& record, const Field& field, const QString& text)
{
    // Every branch leaves the member unchanged when the text does not convert, so a bad stored
    // text keeps the previous or default value.
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_reference_t<decltype(record.*member)>;
            if constexpr (std::is_same_v<T, bool>) {
                bool ok = false;
                // Accepts True or False in any letter case, or any integer.
                const bool value = parse_bool(text, &ok);
                if (ok)
                    record.*member = value;
                return ok;
            } else if constexpr (std::is_same_v<T, int>) {
                bool ok = false;
                const int value = text.trimmed().toInt(&ok);
                if (ok)
                    record.*member = value;
                return ok;
            } else if constexpr (std::is_same_v<T, qint64>) {
                bool ok = false;
                const qint64 value = text.trimmed().toLongLong(&ok);
                if (ok)
                    record.*member = value;
                return ok;
            } else if constexpr (std::is_same_v<T, QString>) {
                // "Not Found" is the store's answer for a missing value, never a value of ours.
                if (text == kNotFound)
                    return false;
                record.*member = text;
                return true;
            } else {
                // Any text parse_date_time rejects, empty included, leaves the date untouched.
                const QDateTime value = parse_date_time(text);
                if (value.isValid())
                    record.*member = value;
                return value.isValid();
            }
        },
        field);
}

QString toText(const Settings& record, const Field& field)
{
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(record.*member)>;
            // Written as True or False, the words parse_bool reads back first.
            if constexpr (std::is_same_v<T, bool>)
                return bool_text(record.*member);
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, qint64>)
                return QString::number(record.*member);
            else if constexpr (std::is_same_v<T, QString>)
                return record.*member;
            else
                return date_time_text(record.*member);
        },
        field);
}

// The store's value name for each counter; the counters array is indexed by the enum's numeric
// value.
const char* counterName(Counter counter)
{
    switch (counter) {
    case Counter::Click:
        return "nr_click";
    case Counter::Intern:
        return "nr_intern";
    case Counter::Start:
        return "nr_start";
    case Counter::Autostart:
        return "nr_autostart";
    case Counter::Inchideri:
        return "nr_inchideri";
    }
    // Reached only for a value outside the listed cases.
    return "";
}

// Cached values, zero until read_counters or increment_counter fills them.
std::array<int, 5> counters{};

constexpr double kTwipsPerPixel = 15.0; // 1440 twips per inch at 96 pixels per inch

} // namespace

Settings& settings()
{
    return theSettings;
}

QString default_site_url()
{
    return "https://www.pinvara.org/";
}

QString default_user_dir()
{
    return QDir(paths::documentsDir()).filePath("My Pinvara Files");
}

QString user_folder_to_use(const QString& configured)
{
    // Falls back to the default when the configured path is blank, is the store's "Not Found" or
    // is not an existing folder; the default itself is not checked.
    if (!configured.trimmed().isEmpty() && configured != kNotFound && QFileInfo(configured).isDir())
        return configured;
    return default_user_dir();
}

QString bool_text(bool value)
{
    return value ? "True" : "False";
}

bool parse_bool(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    *ok = true;
    if (t.compare("True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare("False", Qt::CaseInsensitive) == 0)
        return false;
    const int number = t.toInt(ok);
    // Any nonzero integer counts as true: "-1" gives true, "0" false, and "yes" false with *ok
    // false.
    return *ok && number != 0;
}

QString date_time_text(const QDateTime& value)
{
    // The first form parse_date_time tries, so a written value reads back to the second;
    // milliseconds are dropped.
    return value.toString("yyyy-MM-dd HH:mm:ss");
}

QDateTime parse_date_time(const QString& text)
{
    const QString t = text.trimmed();
    // The fixed forms come first; the date-only form gives midnight.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime value = QDateTime::fromString(t, format);
        if (value.isValid())
            return value;
    }
    // Values written by older versions: the locale's date and time text, or "dd mmmm yyyy hh:nn:ss".
    const QLocale locales[] = {QLocale(), QLocale(QLocale::English), QLocale(QLocale::Romanian)};
    // Locales in order, and within each the formats in order; the first success wins, so an
    // ambiguous text takes the reading of the earliest format that accepts it.
    for (const QLocale& locale : locales) {
        for (const QString& format :
             {QString("dd MMMM yyyy HH:mm:ss"), QString("d MMMM yyyy H:mm:ss"), QString("dd MMMM yyyy"),
              locale.dateTimeFormat(QLocale::ShortFormat), locale.dateTimeFormat(QLocale::LongFormat),
              locale.dateFormat(QLocale::ShortFormat), QString("M/d/yyyy h:mm:ss AP"),
              QString("d.M.yyyy H:mm:ss"), QString("d/M/yyyy H:mm:ss"), QString("M/d/yyyy"),
              QString("d.M.yyyy")}) {
            QDateTime value = locale.toDateTime(t, format);
            if (value.isValid())
                return value;
            // When the text does not parse as a date and time, the date alone is tried and
            // completed with midnight.
            const QDate date = locale.toDate(t, format);
            if (date.isValid())
                return QDateTime(date, QTime(0, 0));
        }
    }
    // An invalid QDateTime when no form matches; assign then leaves the field as it was.
    return {};
}

// Writes each row that has a first-run maker, keeping a language already stored; rows whose maker
// reads the clock get the time of this call.
void write_default_settings()
{
    QElapsedTimer timer;
    timer.start();
    {
        // Synced once when this scope closes, before the timing is logged.
        registry::BatchWrite batch;
        for (const SettingDef& def : kSettings) {
            // Rows without a first-run maker stay absent, so read_settings gives them their
            // missing-value default.
            if (!def.firstRun)
                continue;
            // A language chosen by the installer survives.
            if (QLatin1String(def.name) == QLatin1String("language") &&
                read_registry("language") != kNotFound)
                continue;
            write_registry(def.name, def.firstRun());
        }
    }
    log_timed("Initializat setari", timer.elapsed());
}

void read_settings()
{
    QElapsedTimer timer;
    timer.start();
    Settings& record = settings();
    for (const SettingDef& def : kSettings) {
        const QString text = read_registry(def.name);
        // A missing value with a missing-value maker takes that default; otherwise even "Not
        // Found" goes to assign, which rejects it for the bool, number and text members, so those
        // keep their current value.
        if (text == kNotFound && def.whenMissing) {
            assign(record, def.field, def.whenMissing());
            continue;
        }
        assign(record, def.field, text);
    }
    // The counters are refreshed each time the settings are read.
    read_counters();
    log_timed("Citit setari", timer.elapsed());
}

// One batch, so the file is synced once rather than once per row.
void save_settings_record()
{
    registry::BatchWrite batch;
    const Settings& record = settings();
    // Every row is written, including those with no first-run default, so after a save (unless the
    // store is read-only) no row reads as missing.
    for (const SettingDef& def : kSettings)
        write_registry(def.name, toText(record, def.field));
}

void save_control_key()
{
    // Written alone, so it syncs at once unless a batch is open.
    write_registry("cheie_control", QString::number(settings().cheie_control));
    log(log_line("Salvat cheie control (" + QString::number(settings().cheie_control) + ")"));
}

int read_counter(Counter counter)
{
    bool ok = false;
    // Example: a stored "40000" gives 32767, "-40000" gives -32768, and "abc" gives 0.
    const int value = read_registry(counterName(counter)).trimmed().toInt(&ok);
    // A missing or unreadable counter leaves 0; a value outside 16 bits is held at the limit.
    return ok ? std::clamp(value, -32768, 32767) : 0;
}

void read_counters()
{
    for (Counter c :
         {Counter::Click, Counter::Intern, Counter::Start, Counter::Autostart, Counter::Inchideri})
        counters[static_cast<size_t>(c)] = read_counter(c);
}

// Returns the cache only; call read_counters first or the value is 0.
int counter_value(Counter counter)
{
    return counters[static_cast<size_t>(counter)];
}

int increment_counter(Counter counter)
{
    int& value = counters[static_cast<size_t>(counter)];
    // The cache is replaced by the stored value before the increment, so the result follows the
    // store; at 32767 it stays and is written unchanged.
    value = read_counter(counter);
    if (value < 32767)
        ++value;
    write_registry(counterName(counter), QString::number(value));
    return value;
}

WindowGeometry read_window_geometry(const WindowGeometry& current)
{
    // A stored number that does not convert, "Not Found" included, gives the fallback taken from
    // the current geometry.
    auto number = [](const char* name, double fallback) {
        bool ok = false;
        const double value = read_registry(name).trimmed().toDouble(&ok);
        return ok ? value : fallback;
    };
    WindowGeometry stored;
    const QRect& r = current.rect;
    // Stored in twips, 15 per pixel: a stored 1500 gives 100 pixels, and a missing key gives the
    // current value times 15, which divides back to the current pixels.
    stored.rect = QRect(qRound(number("xy_pos_x", r.x() * kTwipsPerPixel) / kTwipsPerPixel),
                        qRound(number("xy_pos_y", r.y() * kTwipsPerPixel) / kTwipsPerPixel),
                        qRound(number("xy_dim_x", r.width() * kTwipsPerPixel) / kTwipsPerPixel),
                        qRound(number("xy_dim_y", r.height() * kTwipsPerPixel) / kTwipsPerPixel));
    // The screen size is stored in pixels, with no twips conversion.
    stored.screen = QSize(qRound(number("xy_rez_x", current.screen.width())),
                          qRound(number("xy_rez_y", current.screen.height())));
    bool ok = false;
    // Only a valid true value maximizes; a missing or unreadable one gives false.
    stored.maximized = parse_bool(read_registry("xy_maximized"), &ok) && ok;
    return stored;
}

WindowGeometry seteaza_pozitie_fereastra(const WindowGeometry& current)
{
    const WindowGeometry stored = read_window_geometry(current);
    WindowGeometry result = current;
    // A stored maximized state wins and keeps the current rect; a stored rect is used only when
    // the screen size matches, so one saved at 1920x1080 and read at 1366x768 leaves the current
    // geometry.
    if (stored.maximized) {
        result.maximized = true;
    } else if (stored.screen == current.screen) {
        result.rect = stored.rect;
        result.maximized = false;
    }
    return result;
}

void salveaza_pozitie_fereastra(const WindowGeometry& geometry)
{
    registry::BatchWrite batch;
    // Pixels times 15 give twips, the unit read_window_geometry divides by; all seven values are
    // synced once when the batch ends.
    write_registry("xy_pos_x", QString::number(geometry.rect.x() * kTwipsPerPixel));
    write_registry("xy_pos_y", QString::number(geometry.rect.y() * kTwipsPerPixel));
    write_registry("xy_dim_x", QString::number(geometry.rect.width() * kTwipsPerPixel));
    write_registry("xy_dim_y", QString::number(geometry.rect.height() * kTwipsPerPixel));
    write_registry("xy_rez_x", QString::number(geometry.screen.width()));
    write_registry("xy_rez_y", QString::number(geometry.screen.height()));
    write_registry("xy_maximized", bool_text(geometry.maximized));
}

QString read_grid_widths(int list)
{
    // Defaults for lists 0 to 6, used when that list's value is missing.
    static const char* const defaults[] = {"274*85",  "169*30*129", "138*238", "148",
                                           "132*175", "200*110",    "175"};
    // An out-of-range list gives an empty text without reading the store.
    if (list < 0 || list > 6)
        return {};
    const QString value = read_registry("grid_" + QString::number(list));
    return value == kNotFound ? QString(defaults[list]) : value;
}

void write_grid_widths(int list, const QString& widths)
{
    write_registry("grid_" + QString::number(list), widths);
}

} // namespace pinvara
