/*
 * Maps the lists' icon indexes to icon files and loads each icon lazily. kFiles is a table in
 * index order: entry i is the file for list_icon_index value i, so it must keep the same order and
 * length as the enum in list_icons.h (Count = 43 entries). list_icon_file turns an index into a
 * file name, and list_icon loads that file through program_icon once and keeps the icon in a
 * per-index cache for every later call.
 */
#include "ui/main/list_icons.h"

#include "ui/main/icons.h"

#include <array>

namespace pinvara {

namespace {
// Each position is one enum value: 12 gives "clopotei.ico", and TaskStatusBase (31) plus status 1
// gives 32, "s1.ico". Two files appear twice ("task.ico" at 31 and 37, "note.ico" at 28 and 38),
// so an entry cannot be removed as a duplicate without shifting every later index.
constexpr std::array<const char*, list_icon_index::Count> kFiles = {"zodie_berbec1.ico",
                                                                    "zodie_taur1.ico",
                                                                    "zodie_gemeni2.ico",
                                                                    "zodie_rac1.ico",
                                                                    "zodie_leu1.ico",
                                                                    "zodie_fecioara.ico",
                                                                    "zodie_balanta.ico",
                                                                    "zodie_scorpion.ico",
                                                                    "zodie_sagetator.ico",
                                                                    "zodie_capricorn.ico",
                                                                    "zodie_varsator.ico",
                                                                    "zodie_pesti.ico",
                                                                    "clopotei.ico",
                                                                    "user2.ico",
                                                                    "balon.ico",
                                                                    "mobile.ico",
                                                                    "event.ico",
                                                                    "fix.ico",
                                                                    "home.ico",
                                                                    "plic.ico",
                                                                    "recurring_event.ico",
                                                                    "bila_portocalie_mica.ico",
                                                                    "explorer.ico",
                                                                    "ico_negru_final.ico",
                                                                    "dolar_mik.ico",
                                                                    "unlock.ico",
                                                                    "ceas.ico",
                                                                    "ico_rosu_final.ico",
                                                                    "note.ico",
                                                                    "down.ico",
                                                                    "up.ico",
                                                                    "task.ico",
                                                                    "s1.ico",
                                                                    "s2.ico",
                                                                    "s3.ico",
                                                                    "s4.ico",
                                                                    "s5.ico",
                                                                    "task.ico",
                                                                    "note.ico",
                                                                    "rec_task.ico",
                                                                    "alarm.ico",
                                                                    "gol.ico",
                                                                    "work.ico"};
} // namespace

QString list_icon_file(int index)
{
    // Covers None (-1) and anything at or past Count, so callers may pass an unchecked index and
    // get an empty name.
    if (index < 0 || index >= int(kFiles.size()))
        return QString();
    return QString::fromLatin1(kFiles[index]);
}

QIcon list_icon(int index)
{
    // Built on first use and kept for the life of the program; the model asks for icons on every
    // painted cell, so each file is read at most once.
    static std::array<QIcon, kFiles.size()> cache;
    // A separate flag rather than cache[index].isNull(), so a file that yields a null icon is
    // still tried only once and not again on each paint.
    static std::array<bool, kFiles.size()> loaded{};
    // Same bounds as list_icon_file; list_icon(-1), as a cell without icon would pass, gives a
    // null QIcon without touching the arrays.
    if (index < 0 || index >= int(kFiles.size()))
        return QIcon();
    if (!loaded[index]) {
        cache[index] = program_icon(list_icon_file(index));
        loaded[index] = true;
    }
    return cache[index];
}

} // namespace pinvara
