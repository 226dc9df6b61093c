// Every window of the program, built as the program builds it, is walked control by control: a
// control the keyboard can reach must have a name a screen reader can say.
#include "every_feature.h"

#include "core/registry.h"
#include "core/settings.h"
#include "exchange/address_book_source.h"
#include "notify/tray_warning_window.h"
#include "ui/editors/attachments_window.h"
#include "ui/editors/contact_attachment_folder.h"
#include "ui/editors/contact_editor_feature.h"
#include "ui/editors/contact_groups_window.h"
#include "ui/editors/event_editor.h"
#include "ui/editors/form3.h"
#include "ui/editors/frm_optiuni.h"
#include "ui/editors/holiday_editor.h"
#include "ui/editors/note_editor.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/options_window_fixture.h"
#include "ui/editors/photo_tool.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/editors/task_editor.h"
#include "ui/exchange/address_book_import_window.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/contact_exchange_feature.h"
#include "ui/exchange/frm_progress.h"
#include "ui/exchange/ics_export_feature.h"
#include "ui/exchange/ics_import_dialog.h"
#include "ui/exchange/ics_import_feature.h"
#include "ui/exchange/package_preview_dialog.h"
#include "ui/main/calendar_window.h"
#include "ui/main/log_window.h"
#include "ui/main/password_window.h"
#include "ui/online/about_window.h"
#include "ui/online/feedback_window.h"
#include "ui/online/help_centre_window.h"
#include "ui/online/last_version_window.h"
#include "ui/online/online_feature.h"
#include "ui/online/tip_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace pinvara;

namespace {

// A label that names the control: one of the window's labels with the control as its buddy.
bool has_buddy_label(QWidget* widget)
{
    const QList<QLabel*> labels = widget->window()->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(), [widget](QLabel* label) {
        return label->buddy() == widget && !label->text().trimmed().isEmpty();
    });
}

// The name a screen reader says for the control: its own accessible name, or what Qt derives from
// its text or its label. A list box or a spin box has none of its own: what Qt offers as its name
// is the value shown ("2026"), so it needs a name or a label.
QString spoken_name(QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget))
        return has_buddy_label(widget) ? QStringLiteral("(its label)") : QString();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

QString describe(QWidget* widget)
{
    QStringList path;
    for (QObject* o = widget; o; o = o->parent())
        path.prepend(QString::fromLatin1(o->metaObject()->className()) + '(' + o->objectName() + ')');
    return path.join(QStringLiteral(" / "));
}

// The focusable controls without a name, or with a glyph for a name, shown or not (a hidden tab's
// controls count too).
QStringList unnamed_controls(QWidget& window)
{
    QStringList unnamed;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        if (widget->focusPolicy() == Qt::NoFocus || widget->isWindow())
            continue;
        // A label's name is its text, whatever it shows at the moment (the details panels fill theirs
        // when an item is chosen); it takes the focus only so that its text can be selected.
        if (qobject_cast<QLabel*>(widget))
            continue;
        // A scroll area's viewport and a combo box's inner line take the focus for their owner.
        if (widget->focusProxy())
            continue;
        // A glyph standing for a word ("x" for close, "..." for more) says nothing when read out.
        const QString name = spoken_name(widget);
        const auto letters = std::count_if(name.begin(), name.end(), [](QChar c) { return c.isLetter(); });
        if (letters < 2)
            unnamed << describe(widget) + QStringLiteral(" \"") + name + QLatin1Char('"');
    }
    return unnamed;
}

// The attachments window with the new contact's folder it shows, which must outlive it.
struct NewContactFolder {
    ContactAttachmentFolder folder;
};
class AttachmentsWithFolder final : private NewContactFolder, public AttachmentsWindow {
public:
    AttachmentsWithFolder() : AttachmentsWindow(folder) {}
};

// An address book of one entry, so the import grid has a row to walk.
class OneEntryAddressBook final : public AddressBookSource {
public:
    AddressBookRead read(const std::function<void(int, int)>&) override
    {
        AddressBookRead result;
        AddressBookEntry entry;
        entry.nume = QStringLiteral("Ana Popescu");
        result.entries << entry;
        return result;
    }
};

} // namespace

class AccessibleNamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::install_every_feature(); }
    void init() { fixture_ = std::make_unique<test::OptionsWindowFixture>(QSize(1280, 1024)); }
    void cleanup() { fixture_.reset(); }

    void everyControlHasAName_data()
    {
        QTest::addColumn<int>("which");
        for (int i = 0; i < int(windows().size()); ++i)
            QTest::newRow(windows().at(i).first) << i;
    }
    void everyControlHasAName()
    {
        QFETCH(int, which);
        Form0& main = fixture_->createAndLoad();
        std::unique_ptr<QWidget> window = windows().at(which).second(main);
        QWidget& shown = window ? *window : static_cast<QWidget&>(main);
        const QStringList unnamed = unnamed_controls(shown);
        for (const QString& line : unnamed)
            qWarning("no accessible name: %s", qPrintable(line));
        QVERIFY2(unnamed.isEmpty(), qPrintable("no accessible name:\n" + unnamed.join('\n')));
    }

    // Every menu of the menu bar opens from the keyboard: its title has a mnemonic.
    void menusHaveMnemonics()
    {
        Form0& main = fixture_->createAndLoad();
        QMenuBar* bar = main.findChild<QMenuBar*>();
        QVERIFY(bar);
        QVERIFY(!bar->actions().isEmpty());
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QVERIFY2(action->text().contains(QRegularExpression(QStringLiteral("&[^&]"))),
                     qPrintable(action->text()));
        }
    }

    // Tab alone walks from the list through the side panel's links, the calendar and the search box,
    // and comes back round: nothing that does something is left to the mouse.
    void tabReachesTheMainControls()
    {
        // The first start's question about usage figures is answered already: the walk is the window's.
        write_registry(QStringLiteral("statistici_intrebate"), QStringLiteral("True"));
        Form0& main = fixture_->createAndLoad();
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QSet<QString> visited;
        QWidget* first = nullptr;
        bool cameBack = false;
        // Bounded: a window of this size has well under 300 stops.
        for (int step = 0; step < 300; ++step) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(focus->window() == &main, focus->window()->metaObject()->className());
            if (focus == first) {
                cameBack = true;
                break;
            }
            if (!first)
                first = focus;
            visited << focus->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        // A control that keeps Tab to itself (a table walking its cells) never gives the focus back.
        QVERIFY(cameBack);
        for (const char* name : {"gr_hol", "grid_calendar", "tx_search", "Picture1", "Picture2"})
            QVERIFY2(visited.contains(QLatin1String(name)), name);
        const bool aLink = std::any_of(visited.begin(), visited.end(), [](const QString& name) {
            return name.startsWith(QLatin1String("item_"));
        });
        QVERIFY(aLink);
    }

private:
    using Maker = std::function<std::unique_ptr<QWidget>(Form0&)>;
    static const QList<std::pair<const char*, Maker>>& windows()
    {
        static const QList<std::pair<const char*, Maker>> list = {
            {"main window", [](Form0&) { return std::unique_ptr<QWidget>(); }},
            {"options", [](Form0& main) { return std::make_unique<frm_optiuni>(main); }},
            {"contact", [](Form0&) { return std::make_unique<Form3>(); }},
            {"event", [](Form0&) { return std::make_unique<EventEditor>(); }},
            {"task", [](Form0&) { return std::make_unique<TaskEditor>(); }},
            {"note", [](Form0&) { return std::make_unique<NoteEditor>(); }},
            {"holiday", [](Form0&) { return std::make_unique<HolidayEditor>(); }},
            {"contact groups", [](Form0&) { return std::make_unique<ContactGroupsWindow>(); }},
            {"photo tool", [](Form0&) { return std::make_unique<PhotoTool>(); }},
            {"calendar", [](Form0&) { return std::make_unique<CalendarWindow>(QLatin1Char('e')); }},
            {"password", [](Form0&) { return std::make_unique<PasswordWindow>(); }},
            {"log", [](Form0&) { return std::make_unique<LogWindow>(); }},
            {"progress", [](Form0&) { return std::make_unique<frm_progress>(frm_progress::ManualExport); }},
            {"calendar import", [](Form0&) { return std::make_unique<IcsImportDialog>(IcsImportPlan()); }},
            {"holiday package",
             [](Form0&) {
                 return std::make_unique<PackagePreviewDialog>(
                     [](int) { return std::optional<HolidayPackage>(HolidayPackage()); }, 1252);
             }},
            {"about", [](Form0&) { return std::make_unique<AboutWindow>(); }},
            {"tips", [](Form0&) { return std::make_unique<TipWindow>(TipWindow::Actions()); }},
            {"new version",
             [](Form0&) {
                 return std::make_unique<LastVersionWindow>(QStringLiteral("9.0"), QStringLiteral("1.0"),
                                                            QUrl(QStringLiteral("https://example.org")));
             }},
            {"help centre", [](Form0&) { return std::make_unique<HelpCentreWindow>([](auto) {}); }},
            {"feedback", [](Form0&) { return std::make_unique<FeedbackWindow>([] {}); }},
            {"no tray", [](Form0&) { return std::make_unique<TrayWarningWindow>(); }},
            {"attachments", [](Form0&) { return std::make_unique<AttachmentsWithFolder>(); }},
            {"address book import",
             [](Form0&) {
                 static OneEntryAddressBook source;
                 auto window = std::make_unique<frm_import_outlook>(source);
                 window->load();
                 return window;
             }},
        };
        return list;
    }

    std::unique_ptr<test::OptionsWindowFixture> fixture_;
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_qtest.moc"
