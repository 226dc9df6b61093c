/*
 * Decides whether an automatic backup is due and where it goes, from the settings and the stored
 * date of the last one. It also records the outcome: a log line, and on success the pruning of
 * older backups and today's date. Dates go through one fixed English locale, so file names and
 * stored text do not change with the system language.
 */
#include "backup.h"

#include "core/log.h"
#include "core/registry.h"
#include "core/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace pinvara {

namespace {
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QString kBackupPrefix = QStringLiteral("Pinvara_backup_");
} // namespace

QString backup_file_name(const QDate& day)
{
    // The name holds a two-digit day, the English three-letter month abbreviation and a four-digit
    // year, with no separators between them.
    return kBackupPrefix + kEnglish.toString(day, QStringLiteral("ddMMMyyyy")) + QStringLiteral(".pvd");
}

QString backup_last_text(const QDate& day)
{
    return kEnglish.toString(day, QStringLiteral("dd MMMM yyyy"));
}

QDate read_backup_last(const QString& text)
{
    const QDate day = kEnglish.toDate(text.trimmed(), QStringLiteral("dd MMMM yyyy"));
    // A missing or unreadable entry counts as a day long past, so a backup becomes due at once.
    return day.isValid() ? day : QDate(2000, 1, 1);
}

bool backup_due(int interval, const QDate& last, const QDate& today)
{
    // Due only after strictly more days than the interval: with interval 7, the seventh day after
    // the last backup is not due and the eighth is. An interval of 0 or less turns automatic
    // backups off.
    return interval > 0 && last.daysTo(today) > interval;
}

QString automatic_backup_target(const QDate& today)
{
    const Settings& s = settings();
    if (!backup_due(s.backup_interval, read_backup_last(read_registry("backup_last")), today))
        return {};
    const QString folder = s.backup_path.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        log(log_line("Nu s-a facut backup automat: nu exista folderul de backup"));
        return {};
    }
    return QDir(folder).filePath(backup_file_name(today));
}

void finish_automatic_backup(const QString& target, const QDate& today, bool written, const QString& error)
{
    if (!written) {
        // The previous backups and the date of the last one stay: the next start tries again.
        log(log_line("Backup automat esuat (" + error + "); copiile anterioare raman"));
        return;
    }
    if (settings().backup_pastreaza_1_copie) {
        const QFileInfo kept(target);
        const QDir folder = kept.absoluteDir();
        // Every other file in that folder with the backup prefix and the .pvd extension is
        // removed, so only the one just written remains.
        for (const QFileInfo& old : folder.entryInfoList({kBackupPrefix + "*.pvd"}, QDir::Files)) {
            if (old.fileName() != kept.fileName())
                QFile::remove(old.filePath());
        }
    }
    // Written in the same "dd MMMM yyyy" form that read_backup_last parses.
    write_registry("backup_last", backup_last_text(today));
    log(log_line("Backup automat facut: " + QFileInfo(target).fileName()));
}

} // namespace pinvara
