#pragma once

#include <QString>

namespace pinvara {

// Numeric ids of the program's commands. Menus, context menus, the calendar's popup, the tray menu
// and the shortcuts all carry one of these to the main window's dispatcher.
namespace cmd {
enum : int {
    HideWindow = 5,
    ContactGroups = 6,
    DeleteContact = 7,
    NewContact = 8,
    EditContact = 9,
    NewEvent = 10,
    DeleteEvent = 11,
    NewHoliday = 12,
    EditHoliday = 13,
    DeleteHoliday = 14,
    DrawWallpaper = 15,
    ExportArchive = 16,
    ImportArchive = 18,
    ContactProfileHtml = 19,
    ShowProgram = 20,
    CopyPhone = 22,
    CopyMobile = 23,
    CopyWorkPhone = 24,
    CopyMail = 25,
    CopyAddress = 26,
    CopyAllDetails = 27,
    MailToContact = 29,
    MailProfile = 30,
    Options = 31,
    Mute = 33,
    ShowCurrentPopup = 34,
    ExportYahooCsv = 35,
    DeleteAllHolidays = 36,
    ImportPvh = 37,
    ExportPvh = 38,
    ExportOutlookCsv = 39,
    AddressBookImport = 40,
    Exit = 41,
    DeleteContactGroup = 42,
    ContactGroupColour = 43,
    CopyContactName = 44,
    DownloadPvh = 45,
    CheckUpdates = 46,
    NewHolidayOnDate = 47,
    NewContactOnDate = 48,
    NewEventOnDate = 49,
    GoToItem = 50,
    NewNote = 51,
    DeleteNote = 52,
    OpenNote = 53,
    OpenNoteTray = 54,
    NoteCut = 55,
    NoteCopy = 56,
    NotePaste = 57,
    NoteDelete = 58,
    NoteSelectAll = 59,
    NoteInsertDate = 60,
    MailNote = 61,
    NewTask = 62,
    DeleteTask = 63,
    TaskStatus = 64,
    TaskCompleted = 65,
    DeleteTaskList = 66,
    CopyTaskList = 67,
    SearchBox = 68,
    SearchNext = 69,
    SearchPrevious = 70,
    CurrentMonth = 71,
    PrintProfile = 74,
    PrintNote = 75,
    PrintTaskList = 77,
    HelpFile = 78,
    Tips = 79,
    About = 80,
    WebPage = 81,
    SetMonth = 82,
    SetYear = 83,
    EditEvent = 84,
    EditTask = 85,
    Feedback = 86,
    ExportVcard = 87,
    ExportAllVcards = 88,
    OnTop = 90,
    VideoTutorial = 91,
    HelpCentre = 92,
    PrintAnniversaries = 93,
    PrintContacts = 94,
    ExportIcs = 95,
    ImportIcs = 96,
    SyncNow = 97,
    BugReport = 321123,
};
} // namespace cmd

class CommandRegistry;

// The commands of the main window, as its features declared them, for the parts that show a
// command by its id without holding the window (context menus, the calendar's popup). The window
// names its registry while it exists.
void set_program_commands(const CommandRegistry* commands);
// The icon file a command was declared with ("pin.ico" for 90), empty when it has none.
QString command_icon_file(int id);
// Some feature of this build carries the command out.
bool command_available(int id);

} // namespace pinvara
