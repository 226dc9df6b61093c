#include "ui/main/command_table.h"

#include <QHash>

namespace pinvara {

namespace {

constexpr CommandState A = CommandState::Available;
constexpr CommandState L = CommandState::NotYetBuilt;
constexpr CommandState I = CommandState::Inert;

CommandInfo entry(int id, const char* key, const char* icon, CommandState state)
{
    CommandInfo info;
    info.id = id;
    info.captionKey = QString::fromLatin1(key);
    info.icon = QString::fromLatin1(icon);
    info.state = state;
    return info;
}

QList<CommandInfo> build_table()
{
    QList<CommandInfo> t{
        // File menu
        entry(cmd::Mute, "taci_din_gura", "", A),
        entry(cmd::OnTop, "on_top", "pin.ico", A),
        entry(cmd::HideWindow, "mn_ascu", "", A),
        entry(cmd::ImportIcs, "mn_import_ics", "import.ico", L),
        entry(cmd::ExportIcs, "mn_export_ics", "export.ico", L),
        entry(cmd::Exit, "mn_iesire", "close.ico", A),
        // Operations menu
        entry(cmd::AddressBookImport, "mn_importa_out", "outlook.ico", L),
        entry(cmd::ExportOutlookCsv, "mn_exporta_csv", "excel.ico", L),
        entry(cmd::ExportYahooCsv, "mn_salveaza_yahoo", "yahoo.ico", L),
        entry(cmd::ExportPvh, "mn_export_pvh", "export_pvh.ico", L),
        entry(cmd::ExportAllVcards, "mn_exp_vcard_all", "vcard.ico", L),
        entry(cmd::ImportPvh, "mn_import_pvh", "import_pvh.ico", L),
        entry(cmd::DownloadPvh, "mn_download_pvh", "explorer.ico", A),
        entry(cmd::ExportArchive, "mn_exporta_tot", "export.ico", L),
        entry(cmd::ImportArchive, "mn_import_tot", "import.ico", L),
        // Records menu
        entry(cmd::NewContact, "mn_adauga_contact", "user32.ico", L),
        entry(cmd::NewEvent, "mn_adauga_eveniment", "event32.ico", L),
        entry(cmd::NewHoliday, "mn_adauga_sarbatoare", "clopotei32.ico", L),
        entry(cmd::NewTask, "mn_adauga_todo", "task32.ico", L),
        entry(cmd::NewNote, "mn_adauga_nota", "note32.ico", L),
        // Settings menu
        entry(cmd::Options, "men_optiuni", "options.ico", L),
        entry(cmd::ContactGroups, "mn_config_cont", "user_groups.ico", L),
        entry(cmd::DrawWallpaper, "mn_wallpaper", "wallpaper.ico", L),
        entry(cmd::CheckUpdates, "mn_check_updates", "glob.ico", L),
        // Help menu
        entry(cmd::HelpFile, "mn_pv_help", "help.ico", L),
        entry(cmd::HelpCentre, "mn_helpcenter", "helpcenter.ico", L),
        entry(cmd::VideoTutorial, "mn_help_video_tut", "video.ico", A),
        entry(cmd::Tips, "mn_tips", "tip.ico", L),
        entry(cmd::WebPage, "mn_webpage", "glob.ico", A),
        entry(cmd::Feedback, "mn_feedback", "feedback.ico", L),
        entry(cmd::BugReport, "", "bug.ico", L),
        entry(cmd::About, "mn_about", "ico_negru_final_32.ico", L),
        // Search area
        entry(cmd::SearchBox, "mn_search", "s3.ico", A),
        entry(cmd::SearchPrevious, "", "glob_back.ico", A),
        entry(cmd::SearchNext, "", "glob_next.ico", A),
        entry(cmd::SearchIcon, "", "search.ico", I),
        entry(cmd::SearchSpare, "", "", I),
        // Commands of the context menus, the calendar's popup, the tray menu and the note editor
        entry(cmd::DeleteContact, "", "delete_user.ico", A),
        entry(cmd::EditContact, "", "edit.ico", L),
        entry(cmd::DeleteEvent, "", "delete_event.ico", A),
        entry(cmd::EditHoliday, "", "edit.ico", L),
        entry(cmd::DeleteHoliday, "", "sterge_sarbatoare.ico", A),
        entry(cmd::DeleteAllHolidays, "", "sterge_sarbatoare.ico", A),
        entry(17, "", "unlock.ico", I),
        entry(cmd::ContactProfileHtml, "", "explorer.ico", L),
        entry(cmd::ShowProgram, "afis_program", "show_program.ico", A),
        entry(cmd::CopyPhone, "", "fix.ico", A),
        entry(cmd::CopyMobile, "", "mobile.ico", A),
        entry(cmd::CopyWorkPhone, "", "work.ico", A),
        entry(cmd::CopyMail, "", "plic.ico", A),
        entry(cmd::CopyAddress, "", "home.ico", A),
        entry(cmd::CopyAllDetails, "", "all_details.ico", A),
        entry(cmd::MailToContact, "", "plic.ico", A),
        entry(cmd::MailProfile, "", "send_profile_mail.ico", A),
        entry(32, "", "copy_to_clipboard.ico", I),
        entry(cmd::ShowCurrentPopup, "arata_evenimente_curente", "", A),
        entry(cmd::DeleteContactGroup, "", "", L),
        entry(cmd::ContactGroupColour, "", "", L),
        entry(cmd::CopyContactName, "", "user32", A),
        entry(cmd::NewHolidayOnDate, "", "clopotei32.ico", L),
        entry(cmd::NewContactOnDate, "", "user32.ico", L),
        entry(cmd::NewEventOnDate, "", "event32.ico", L),
        entry(cmd::GoToItem, "", "goto.ico", A),
        entry(cmd::DeleteNote, "", "del_note.ico", A),
        entry(cmd::OpenNote, "", "note32.ico", L),
        entry(cmd::OpenNoteTray, "", "note32.ico", L),
        entry(cmd::NoteCut, "", "cut.ico", L),
        entry(cmd::NoteCopy, "", "copy_to_clipboard.ico", L),
        entry(cmd::NotePaste, "", "paste.ico", L),
        entry(cmd::NoteDelete, "", "delete.ico", L),
        entry(cmd::NoteSelectAll, "", "", L),
        entry(cmd::NoteInsertDate, "", "calendar.ico", L),
        entry(cmd::MailNote, "", "plic.ico", L),
        entry(cmd::DeleteTask, "", "del_task.ico", A),
        entry(cmd::TaskStatus, "", "", A),
        entry(cmd::TaskCompleted, "", "", A),
        entry(cmd::DeleteTaskList, "", "del_task.ico", A),
        entry(cmd::CopyTaskList, "", "copy_to_clipboard.ico", A),
        entry(cmd::CurrentMonth, "mn_luna_curenta", "calendar.ico", A),
        entry(cmd::PrintProfile, "", "print.ico", L),
        entry(cmd::PrintNote, "", "print.ico", L),
        entry(cmd::OpenAttachments, "", "open_atached.ico", L),
        entry(cmd::PrintTaskList, "", "print.ico", L),
        entry(cmd::SetMonth, "", "", A),
        entry(cmd::SetYear, "", "", A),
        entry(cmd::EditEvent, "", "", L),
        entry(cmd::EditTask, "", "edit.ico", L),
        entry(cmd::ExportVcard, "", "vcard.ico", L),
        entry(89, "", "dolar_mik32.ico", I),
        entry(cmd::PrintAnniversaries, "", "print.ico", L),
        entry(cmd::PrintContacts, "", "print.ico", L),
        entry(3001, "", "procent.ico", I),
        entry(3002, "", "s3.ico", I),
    };
    for (CommandInfo& info : t) {
        if (info.id == cmd::BugReport)
            info.fixedCaption = QStringLiteral("Bug report");
    }
    return t;
}

} // namespace

namespace {
QList<CommandInfo>& mutable_table()
{
    static QList<CommandInfo> table = build_table();
    return table;
}
} // namespace

const QList<CommandInfo>& command_table()
{
    return mutable_table();
}

void mark_command_built(int id)
{
    for (CommandInfo& info : mutable_table()) {
        if (info.id == id && info.state == CommandState::NotYetBuilt)
            info.state = CommandState::Available;
    }
}

const CommandInfo* find_command(int id)
{
    static const QHash<int, int> index = [] {
        QHash<int, int> result;
        const auto& table = command_table();
        for (int i = 0; i < table.size(); ++i)
            result.insert(table[i].id, i);
        return result;
    }();
    auto found = index.constFind(id);
    return found == index.constEnd() ? nullptr : &command_table()[*found];
}

QString command_icon_file(int id)
{
    const CommandInfo* info = find_command(id);
    return info ? info->icon : QString();
}

bool command_available(int id)
{
    const CommandInfo* info = find_command(id);
    return info && info->state == CommandState::Available;
}

const QList<MenuInfo>& menu_bar_layout()
{
    static const QList<MenuInfo> menus{
        {QStringLiteral("mn_file"),
         {cmd::Mute, cmd::OnTop, cmd::HideWindow, 0, cmd::ImportIcs, cmd::ExportIcs, 0, cmd::Exit}},
        {QStringLiteral("mn_operatii"),
         {cmd::AddressBookImport, cmd::ExportOutlookCsv, cmd::ExportYahooCsv, cmd::ExportPvh,
          cmd::ExportAllVcards, cmd::ImportPvh, cmd::DownloadPvh, cmd::ExportArchive, cmd::ImportArchive}},
        {QStringLiteral("mn_inregistrari"),
         {cmd::NewContact, cmd::NewEvent, cmd::NewHoliday, cmd::NewTask, cmd::NewNote}},
        {QStringLiteral("mn_setari"),
         {cmd::Options, cmd::ContactGroups, cmd::DrawWallpaper, cmd::CheckUpdates}},
        {QStringLiteral("mn_help"),
         {cmd::HelpFile, cmd::HelpCentre, cmd::VideoTutorial, cmd::Tips, cmd::WebPage, cmd::Feedback,
          cmd::BugReport, 0, cmd::About}},
    };
    return menus;
}

const QList<ShortcutInfo>& command_shortcuts()
{
    static const QList<ShortcutInfo> shortcuts{
        {QKeySequence(Qt::CTRL | Qt::Key_C), cmd::NewContact},
        {QKeySequence(Qt::CTRL | Qt::Key_H), cmd::NewHoliday},
        {QKeySequence(Qt::CTRL | Qt::Key_E), cmd::NewEvent},
        {QKeySequence(Qt::CTRL | Qt::Key_T), cmd::NewTask},
        {QKeySequence(Qt::CTRL | Qt::Key_N), cmd::NewNote},
        {QKeySequence(Qt::CTRL | Qt::Key_M), cmd::MailToContact},
        {QKeySequence(Qt::ALT | Qt::Key_F4), cmd::HideWindow},
        {QKeySequence(Qt::CTRL | Qt::Key_O), cmd::Options},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), cmd::SearchNext},
        {QKeySequence(Qt::CTRL | Qt::Key_X), cmd::Exit},
        {QKeySequence(Qt::Key_F1), cmd::HelpFile},
        {QKeySequence(Qt::Key_F11), cmd::OnTop},
        {QKeySequence(Qt::ALT | Qt::Key_F1), cmd::Tips},
        {QKeySequence(Qt::CTRL | Qt::Key_F1), cmd::HelpCentre},
        {QKeySequence(Qt::CTRL | Qt::Key_G), cmd::ContactGroups},
        {QKeySequence(Qt::CTRL | Qt::Key_S), cmd::ExportArchive},
        {QKeySequence(Qt::CTRL | Qt::Key_P), cmd::PrintProfile},
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), cmd::SearchPrevious},
    };
    return shortcuts;
}

} // namespace pinvara
