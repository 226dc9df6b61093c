#pragma once

#include <QDate>
#include <QString>

namespace pinvara {

// "Pinvara_backup_" + the day as "ddMMMyyyy" with English month abbreviations + ".pvd": the name
// does not change with the language or the system's locale, so the program finds its own backups.
QString backup_file_name(const QDate& day);

// backup_last is kept as "dd MMMM yyyy" (English month names); a text that does not read as such a
// date counts as 1 January 2000.
QString backup_last_text(const QDate& day);
QDate read_backup_last(const QString& text);

// Due when the interval is not 0 and more whole days than the interval have passed since the last
// backup (an interval of 7 makes the next backup on the eighth day).
bool backup_due(int interval, const QDate& last, const QDate& today);

// The file an automatic backup is to write today, from the settings and backup_last; empty when
// none is due or the backup folder does not exist.
QString automatic_backup_target(const QDate& today);

// After a verified backup: writes backup_last and, with backup_pastreaza_1_copie, deletes the other
// "Pinvara_backup_*.pvd" files of the folder (never other files). After a failure: logs it and
// changes nothing, so the previous backups and backup_last stay.
void finish_automatic_backup(const QString& target, const QDate& today, bool written, const QString& error);

} // namespace pinvara
