#pragma once

#include <QString>

namespace pinvara {

class Database;

// The usage statistics sent with the version check while `trimite_statisitici` is on, as fields
// joined by "~": the five usage counters (tray openings, openings by a second start, starts,
// starts with the desktop, exits), the numbers of contacts, contacts with a picture, contacts with a
// reminded birthday, notes, events, contact groups, holidays and to-do lists, the average seconds of
// use per day, the processor architecture and its number of threads, the language code and the
// installation identifier. Nothing else: no names, no texts of the user's data.
QString statistics_text(Database& db);

// A random identifier made once per installation (setting "id_instalare"); it says nothing about
// the machine or the user.
QString installation_id();

// Whether the user has answered the question whether to send them (at the first start). Nothing is
// sent before, whatever `trimite_statisitici` says.
bool statistics_question_answered();
void mark_statistics_question_answered();

} // namespace pinvara
