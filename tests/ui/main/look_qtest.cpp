// The main window's parts in a light and a dark palette: backgrounds follow the palette, and every
// colour that carries meaning keeps its text at least 4.5 to 1 against what lies under it.
#include "main_window_fixture.h"

#include "core/clock.h"
#include "core/colour_contrast.h"
#include "core/settings.h"
#include "notify/notice_window.h"
#include "support/palettes.h"
#include "ui/main/icons.h"
#include "ui/main/list_model.h"
#include "ui/main/month_grid.h"
#include "ui/main/palette_colours.h"
#include "ui/main/side_panel.h"

#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace pinvara;

namespace {

// Masking with 0xFFFFFF drops the alpha byte of the QRgb (0xAARRGGBB), so contrast_ratio sees only
// red, green and blue and a half-transparent colour is judged as if it were opaque.
double ratio(const QColor& a, const QColor& b)
{
    return contrast_ratio(a.rgb() & 0xFFFFFF, b.rgb() & 0xFFFFFF);
}

// Channels within a few steps: anti-aliasing and rounding never move a flat background further.
bool near(const QColor& a, const QColor& b)
{
    // Each channel may differ by at most 3, so a sampled #FDFEFF still matches a white #FFFFFF
    // base, but #F0F0F0 does not.
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

// Each test that has a _data slot runs once per palette row, so every check below holds for the
// light and for the dark palette alike.
class LookTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function, so each test gets a fresh fixture, fake clock
    // and language table.
    void init()
    {
        fixture_ = std::make_unique<test::MainWindowFixture>();
        fixture_->useSmallTexts();
        // The fake today, 5 March 2007, is the month the grid tests show and the day they expect
        // in the today colour.
        fixture_->setNow(QDateTime(QDate(2007, 3, 5), QTime(10, 0)));
        settings().highlight_date = true;
        // Saved before any test changes the application-wide palette, so cleanup can put it back
        // and the next test starts from the same palette.
        saved_ = QApplication::palette();
    }
    void cleanup()
    {
        // The palette is restored before the fixture goes, and the fixture's destructor then
        // undoes the clock, PATH and URL handlers it set.
        QApplication::setPalette(saved_);
        fixture_.reset();
    }

    // The shared table with one "light" and one "dark" row; the other _data slots call it instead
    // of repeating the rows.
    void palettes_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << test::light_palette();
        QTest::newRow("dark") << test::dark_palette();
    }

    // Builds ten rows, two palettes times five hues, named like "dark, navy", each carrying the
    // palette and the stored colour.
    void meaningColoursRead_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("hue");
        // Colours users give their contact groups, from pale to deep.
        for (const auto& [name, palette] :
             {std::pair{"light", test::light_palette()}, {"dark", test::dark_palette()}}) {
            for (const auto& [hueName, hue] : {std::pair{"red", QColor(255, 0, 0)},
                                               {"yellow", QColor(255, 255, 0)},
                                               {"light green", QColor(144, 238, 144)},
                                               {"navy", QColor(0, 0, 128)},
                                               {"maroon", QColor(128, 0, 0)}})
                QTest::addRow("%s, %s", name, hueName) << palette << hue;
        }
    }
    void meaningColoursRead()
    {
        QFETCH(QPalette, palette);
        QFETCH(QColor, hue);
        // The stored colour as it is drawn on the palette's Base; pale hues must come out darker
        // on a light base, and deep ones lighter on a dark base.
        const QColor shown = readable_on_base(hue, palette);
        QVERIFY2(ratio(shown, palette.color(QPalette::Base)) >= kReadableContrast,
                 qPrintable(shown.name() + " on " + palette.color(QPalette::Base).name()));
        // Same hue: the stored colour is only made lighter or darker.
        if (hue.hsvHue() >= 0 && shown.hsvSaturation() > 0)
            QVERIFY(std::abs(shown.hsvHue() - hue.hsvHue()) <= 4);
        // A group's colour swatch names its colour in text that reads on it.
        QVERIFY(ratio(text_on(hue, palette), hue) >= kReadableContrast);
    }

    void derivedColoursRead_data() { palettes_data(); }
    // Checks colours computed from the palette rather than chosen by the user: the muted text, the
    // filler cells, today's cell and the header band.
    void derivedColoursRead()
    {
        QFETCH(QPalette, palette);
        const QColor base = palette.color(QPalette::Base);
        const QColor quiet = quiet_text(palette);
        QVERIFY(ratio(quiet, base) >= kReadableContrast);
        // The muted text must also read on AlternateBase, since alternate list rows are drawn on
        // it.
        QVERIFY(ratio(quiet, palette.color(QPalette::AlternateBase)) >= kReadableContrast);
        // Quieter than the text itself, or it would not tell past items apart.
        QVERIFY(ratio(quiet, base) < ratio(palette.color(QPalette::Text), base));
        const QColor filler = filler_background(palette);
        QVERIFY(ratio(quiet_text_on(filler, palette), filler) >= kReadableContrast);
        // todayColor takes no palette, so only the text drawn over it changes between the two
        // rows, and it must still read.
        QVERIFY(ratio(text_on(MonthGrid::todayColor(), palette), MonthGrid::todayColor()) >=
                kReadableContrast);
        const QColor header = header_background(palette);
        QVERIFY(ratio(palette.color(QPalette::ButtonText), header) >= kReadableContrast);
        // The header band carries both button text and window text, so both must reach the
        // threshold against it.
        QVERIFY(ratio(palette.color(QPalette::WindowText), header) >= kReadableContrast);
    }

    void monthGridDrawsInThePalette_data() { palettes_data(); }
    void monthGridDrawsInThePalette()
    {
        QFETCH(QPalette, palette);
        // Set before the grid is built, so the grid takes its colours from this palette from the
        // start.
        QApplication::setPalette(palette);
        MonthGrid grid;
        grid.resize(240, 200);
        grid.showMonth(3, 2007);
        // Grabbing the viewport rather than the whole grid puts the picture in the same
        // coordinates as visualItemRect, which are viewport coordinates.
        const QImage picture = grid.grid()->viewport()->grab().toImage();
        int row = 0, column = 0;
        // A plain day, a filler of February and today (the 5th).
        QVERIFY(grid.cellOfDay(20, &row, &column));
        const QRect plain = grid.grid()->visualItemRect(grid.grid()->item(row, column));
        // The sample sits 2 pixels inside the cell's top-left corner, away from its edge, so it
        // falls on the cell's flat background.
        QVERIFY2(near(picture.pixelColor(plain.topLeft() + QPoint(2, 2)), palette.color(QPalette::Base)),
                 qPrintable(picture.pixelColor(plain.topLeft() + QPoint(2, 2)).name()));
        // The first cell must be a filler day for the two filler checks below to test anything.
        QVERIFY(grid.isFiller(0, 0));
        QCOMPARE(grid.grid()->item(0, 0)->background().color(), filler_background(palette));
        QVERIFY(ratio(grid.grid()->item(0, 0)->foreground().color(), filler_background(palette)) >=
                kReadableContrast);
        QVERIFY(grid.cellOfDay(5, &row, &column));
        QTableWidgetItem* today = grid.grid()->item(row, column);
        QCOMPARE(today->background().color(), MonthGrid::todayColor());
        QVERIFY(ratio(today->foreground().color(), MonthGrid::todayColor()) >= kReadableContrast);
        // row and column were overwritten by the lookup of day 5, so day 20 is looked up again.
        QVERIFY(grid.cellOfDay(20, &row, &column));
        QVERIFY(ratio(grid.grid()->item(row, column)->foreground().color(), palette.color(QPalette::Base)) >=
                kReadableContrast);
        // The desktop's font, not a family a Linux desktop may lack.
        QCOMPARE(grid.grid()->item(row, column)->font().family(), QApplication::font().family());
    }

    void listColoursRead_data() { palettes_data(); }
    // The list model's foreground for a greyed past row and for a cell with its own colour must
    // both read on the palette's Base.
    void listColoursRead()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        ListContent content;
        content.columns = {ListColumn{QStringLiteral("Nume"), QStringLiteral("Name")}};
        ListRow past;
        past.id = 1;
        past.grey = true;
        past.cells = {ListCell{QStringLiteral("Trip"), -1, {}, {}}};
        ListRow coloured;
        coloured.id = 2;
        // Pure yellow is one of the pale hues, which needs darkening to read on a light base.
        coloured.cells = {ListCell{QStringLiteral("Ana"), -1, QVariant(), QColor(255, 255, 0)}};
        content.rows = {past, coloured};
        ListModel model;
        model.setContent(content);
        // Row 0 is the past row and row 1 the coloured one; the failure message names the row and
        // the colour it got.
        for (int row = 0; row < 2; ++row) {
            const QColor shown = model.data(model.index(row, 0), Qt::ForegroundRole).value<QBrush>().color();
            QVERIFY2(ratio(shown, palette.color(QPalette::Base)) >= kReadableContrast,
                     qPrintable(QString::number(row) + ": " + shown.name()));
        }
    }

    void sidePanelDrawsInThePalette_data() { palettes_data(); }
    void sidePanelDrawsInThePalette()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        SidePanel panel;
        panel.addGroup(QStringLiteral("g"), QStringLiteral("Summary"), QIcon());
        panel.addItem(QStringLiteral("g"), QStringLiteral("a"), QStringLiteral("Add a contact"), QIcon());
        panel.resize(200, 200);
        auto* header = panel.findChild<QToolButton*>(QStringLiteral("header_g"));
        QVERIFY(header);
        // The band colour is read through the header's own background role, whichever role that
        // is, so the check follows what the button really paints.
        const QColor band = header->palette().color(header->backgroundRole());
        QVERIFY2(ratio(header->palette().color(QPalette::ButtonText), band) >= kReadableContrast,
                 qPrintable(band.name()));
        // The groups sit on the list background, never on a fixed white.
        auto* group = panel.findChild<QWidget*>(QStringLiteral("group_g"));
        const QImage picture = panel.grab().toImage();
        // A point 2 pixels inside the group's bottom-left corner, inside the group area, where
        // only the background is drawn.
        const QPoint corner = group->geometry().bottomLeft() + QPoint(2, -2);
        QVERIFY2(near(picture.pixelColor(corner), palette.color(QPalette::Base)),
                 qPrintable(picture.pixelColor(corner).name()));
    }

    // A notice keeps its light drawing in a light palette and takes the palette's colours in a dark one.
    void noticeDrawsInThePalette_data() { palettes_data(); }
    void noticeDrawsInThePalette()
    {
        QFETCH(QPalette, palette);
        QApplication::setPalette(palette);
        NoticeWindow notice;
        // The notice is given a background pixmap, so the check below shows whether the drawn
        // notice follows the palette.
        notice.setBackground(program_pixmap(QStringLiteral("x.pvb"), 0));
        notice.resize(200, 120);
        const QImage picture = notice.grab().toImage();
        // The centre of the 200 by 120 notice.
        const QColor middle = picture.pixelColor(100, 60);
        // The same luminance cut-off classifies the palette's Base and the sampled pixel, so the
        // test passes only when the notice is dark exactly in the dark palette.
        const bool darkPalette = relative_luminance(palette.color(QPalette::Base).rgb() & 0xFFFFFF) < 0.18;
        QVERIFY2((relative_luminance(middle.rgb() & 0xFFFFFF) < 0.18) == darkPalette,
                 qPrintable(middle.name()));
    }

    // A desktop that switches to its dark palette while the program runs: the panel's title bands
    // and the calendar's days follow at once.
    void switchingPalettesRecolours()
    {
        QApplication::setPalette(test::light_palette());
        // Inside a window, as in the main window.
        QWidget window;
        // Both widgets are children of the window, so the window owns them and deletes them when
        // it leaves scope.
        auto& panel = *new SidePanel(&window);
        panel.addGroup(QStringLiteral("g"), QStringLiteral("Summary"), QIcon());
        auto& grid = *new MonthGrid(&window);
        grid.showMonth(3, 2007);
        const QPalette dark = test::dark_palette();
        QApplication::setPalette(dark);
        // The news of the palette reaches the windows' children through the event queue.
        QCoreApplication::processEvents();
        auto* header = panel.findChild<QToolButton*>(QStringLiteral("header_g"));
        // The header band must now be the colour header_background computes for the dark palette,
        // not the one it had in the light palette.
        QCOMPARE(header->palette().color(header->backgroundRole()), header_background(dark));
        QCOMPARE(panel.findChild<QWidget*>(QStringLiteral("group_g"))->palette().color(QPalette::Window),
                 dark.color(QPalette::Base));
        int row = 0, column = 0;
        QVERIFY(grid.cellOfDay(20, &row, &column));
        QCOMPARE(grid.grid()->item(row, column)->background().color(), dark.color(QPalette::Base));
        // A filler cell is recoloured too, not only the plain days.
        QCOMPARE(grid.grid()->item(0, 0)->background().color(), filler_background(dark));
    }

    void sidePanelShowsTheFocus()
    {
        SidePanel panel;
        panel.addGroup(QStringLiteral("g"), QStringLiteral("Summary"), QIcon());
        panel.addItem(QStringLiteral("g"), QStringLiteral("a"), QStringLiteral("Add a contact"), QIcon());
        panel.resize(200, 200);
        // The panel is shown and made active because keyboard focus is only given to widgets in an
        // active window.
        panel.show();
        QApplication::setActiveWindow(&panel);
        QVERIFY(QTest::qWaitForWindowActive(&panel));
        auto* item = panel.findChild<QToolButton*>(QStringLiteral("item_a"));
        QVERIFY(item);
        // Tab navigation must reach the link, or keyboard users could never focus it.
        QVERIFY(item->focusPolicy() & Qt::TabFocus);
        // The picture without focus is taken first, so the only change between the two grabs is
        // the focus.
        const QImage without = item->grab().toImage();
        // TabFocusReason mimics moving by keyboard, since a focus mark may be drawn only for
        // keyboard focus.
        item->setFocus(Qt::TabFocusReason);
        // QTRY_VERIFY waits, as focus can arrive through the event loop.
        QTRY_VERIFY(item->hasFocus());
        const QImage with = item->grab().toImage();
        QVERIFY2(with != without, "the keyboard focus leaves no mark on a side panel link");
    }

private:
    // Created in init and destroyed in cleanup, so no state of one test reaches the next.
    std::unique_ptr<test::MainWindowFixture> fixture_;
    QPalette saved_;
};

// Creates the QApplication the widgets need and runs the private slots in the order they are
// declared.
QTEST_MAIN(LookTest)
#include "look_qtest.moc"
#include "moc_main_window_fixture.cpp"
