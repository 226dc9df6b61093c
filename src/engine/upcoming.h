#pragma once

#include "records/upcoming_row.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace pinvara {

class Database;

// Empties curent and fills it with what is due around today (one transaction). Logs the time taken.
void lista_curenta(Database& db, const QDate& today);
// Empties curent and fills it with the items of one month (one transaction).
void lista_luna(Database& db, int month, int year, const QDate& today);

// Record counts of every tab.
struct Totals {
    int aniversari = 0; // contacts with aniversare
    int notes = 0;
    int tasks = 0;
    int taskLists = 0; // distinct nume_lista
    int contacts = 0;
    int holidays = 0;
    int events = 0;
};
Totals totaluri(Database& db);
// The captions of the side panel's summary items, keyed "TANIV", "TNOT", "TTSK", "TCONT", "TSARB", "TEV".
QList<QPair<QString, QString>> totaluri_captions(const Totals& totals);

// Age text of a contact (empty when the birth year is unknown): whole years, or with `lung` years,
// months and days.
QString varsta_contact(Database& db, qint64 id, const QDate& today, bool lung = false);

// Called with the language key of each build step ("splash_evenimente_curente",
// "splash_evenimente_luna_curenta", "splash_totaluri") so that an open splash window can show it.
void set_builder_progress(std::function<void(const QString& languageKey)> show);
// Reports a build step to the function set above (the builders call it).
void show_builder_progress(const char* languageKey);

} // namespace pinvara
