// The photo tool: an unreadable file changes nothing and says why, the filters run off the UI
// thread and give exactly the row-by-row result, the framed part becomes a 96 x 96 JPEG in "sm"
// under a generated name that is logged, and the editor keeps the name.
#include "core/language.h"
#include "records/contact.h"
#include "support/test_environment.h"
#include "ui/editors/contact_editor_dialogs.h"
#include "ui/editors/form3.h"
#include "ui/editors/photo_tool.h"
#include "ui/main/file_dialog.h"
#include "ui/main/message_box.h"
#include "wallpaper/photo_filters.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvara;
using namespace pinvara::test;

namespace {

// Fills the picture with random opaque colours from a fixed seed (5), so every run and every call
// of the same size gives the same pixels. The top byte is forced to 0xff, the form RGB32 pixels
// always hold, so values compared after a save and reload stay equal.
QImage random_picture(int width, int height)
{
    QRandomGenerator random(5);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

// Spins the event loop until the tool reports no filter running, for at most 20 s. A timeout
// returns false so the caller's QVERIFY fails instead of comparing a half-filtered picture.
bool wait_for_filters(PhotoTool& tool)
{
    return QTest::qWaitFor([&tool] { return !tool.filterRunning(); }, 20000);
}

// Only files ending in .pvb count, which is how saved photos are named, so other files in the
// contact folder do not disturb the checks.
QStringList photos_in_sm()
{
    return QDir(contact_files_dir()).entryList({QStringLiteral("*.pvb")}, QDir::Files);
}

} // namespace

class PhotoToolTest : public QObject {
    Q_OBJECT
private slots:
    // Loaded once for the whole run because several tests compare the tool's texts with lang().
    void initTestCase() { QVERIFY(load_language(QStringLiteral("english.xml"), nullptr)); }

    void help_opens_the_photo_section_of_the_manual()
    {
        TestEnvironment env;
        PhotoTool tool;
        QVERIFY(tool.findChild<QPushButton*>(QStringLiteral("bt_help"))->isEnabled());
        // The section the button points at is in the manual of both languages.
        for (const char* language : {"en", "ro"}) {
            // The manual is read from the source tree named by PINVARA_SOURCE_DIR. The check is
            // that each language's windows.html holds the anchor id="photo" the help button
            // targets.
            QFile page(QDir(qEnvironmentVariable("PINVARA_SOURCE_DIR"))
                           .filePath(QStringLiteral("assets/help/%1/windows.html").arg(language)));
            QVERIFY(page.open(QIODevice::ReadOnly));
            QVERIFY2(page.readAll().contains("id=\"photo\""), language);
        }
    }

    // Three inputs no reader can decode. An empty file has its own message key, and any other
    // failure uses the general unreadable key.
    void unreadable_files_give_their_message_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("key");
        QTest::newRow("not a picture")
            << QByteArray("just some text, no picture") << "err_picture_unreadable";
        QTest::newRow("empty") << QByteArray() << "err_picture_empty";
        // The buffer lives in its own scope so it is closed before the PNG bytes are used below.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            random_picture(50, 50).save(&buffer, "PNG");
        }
        // Half of a valid 50 x 50 PNG: the header is readable but the data stops short, and this
        // still counts as unreadable, not empty.
        QTest::newRow("cut short") << png.left(png.size() / 2) << "err_picture_unreadable";
    }
    void unreadable_files_give_their_message()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, key);
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        PhotoTool tool;
        // Preloads the message box answer so the error message returns at once instead of waiting
        // for a click.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        // A failed load must leave no picture, keep saving disabled and write nothing to the
        // contact folder.
        QVERIFY(!tool.loadFile(path));
        QCOMPARE(MessageBox::lastText().trimmed(), lang(key));
        QVERIFY(tool.picture().isNull());
        QVERIFY(!tool.findChild<QPushButton*>(QStringLiteral("bt_salveaza"))->isEnabled());
        QVERIFY(photos_in_sm().isEmpty());
    }

    void filters_match_the_row_by_row_rules()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QImage source = random_picture(300, 200);
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QVERIFY(source.save(path));
        PhotoTool tool;
        QVERIFY(tool.loadFile(path));
        QCOMPARE(tool.findChild<QLabel*>(QStringLiteral("lb_dimensiune_imagine"))->text(),
                 QStringLiteral("300x200"));
        QCOMPARE(tool.findChild<QLabel*>(QStringLiteral("lb_file"))->text(), QStringLiteral("photo.png"));
        QVERIFY(tool.findChild<QLabel*>(QStringLiteral("lb_dimensiune_fisier"))->text().endsWith(" kb"));

        QSignalSpy finished(&tool, &PhotoTool::filterFinished);
        // Moving the slider starts the brightness filter off the UI thread. The expected picture
        // is made from the same source with the synchronous apply_brightness, so the two must
        // match pixel for pixel.
        tool.findChild<QSlider*>(QStringLiteral("sl_luminozitate"))->setValue(40);
        QVERIFY(wait_for_filters(tool));
        QImage expected = source;
        QVERIFY(apply_brightness(source, expected, 40));
        QCOMPARE(tool.picture(), expected);
        // The progress text reads 100% once a filter run has finished.
        QCOMPARE(tool.progressText(), QStringLiteral("100%"));

        // Two clicks give two sharpen passes on top of the brightened picture. The expected image
        // gets the same two passes with kSharpenStrength, in the same order.
        tool.findChild<QPushButton*>(QStringLiteral("bt_sharpness"))->click();
        tool.findChild<QPushButton*>(QStringLiteral("bt_sharpness"))->click();
        QVERIFY(wait_for_filters(tool));
        QVERIFY(sharpen(expected, kSharpenStrength));
        QVERIFY(sharpen(expected, kSharpenStrength));
        QCOMPARE(tool.picture(), expected);

        // A new brightness starts again from the unchanged picture.
        tool.findChild<QSlider*>(QStringLiteral("sl_luminozitate"))->setValue(0);
        QVERIFY(wait_for_filters(tool));
        QCOMPARE(tool.picture(), source);
        // The spy counts finished runs: at least the brightness run, the sharpening and the reset.
        // ">=" allows the two sharpen clicks to end as one or two signals.
        QVERIFY(finished.count() >= 3);
    }

    void browse_button_chooses_another_picture()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("first.png"));
        const QString second = dir.filePath(QStringLiteral("second.png"));
        QVERIFY(random_picture(300, 200).save(first));
        QVERIFY(random_picture(120, 160).save(second));
        PhotoTool tool;
        QVERIFY(tool.loadFile(first));
        auto* browse = tool.findChild<QPushButton*>(QStringLiteral("bt_browse"));
        QVERIFY(browse);
        QCOMPARE(browse->text(), lang(QStringLiteral("bt_browse")));
        // The next file dialog returns this path without showing itself.
        FileDialog::setNextAnswer(second);
        browse->click();
        QCOMPARE(tool.findChild<QLabel*>(QStringLiteral("lb_file"))->text(), QStringLiteral("second.png"));
        // The new picture replaces the first, as its 120 x 160 size shows.
        QCOMPARE(tool.picture().size(), QSize(120, 160));
        // A cancelled choice keeps the picture on show.
        FileDialog::setNextAnswer(QString());
        browse->click();
        QCOMPARE(tool.picture().size(), QSize(120, 160));
    }

    void saved_photo_is_a_96_pixel_jpeg_in_sm()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(random_picture(300, 200).save(path));
        PhotoTool tool;
        QVERIFY(tool.loadFile(path));
        // Loading has to set a non-empty framed part, because resizeImage works on that part of
        // the 300 x 200 picture.
        QVERIFY(!tool.framedRect().isEmpty());
        // The framed part is scaled to a 96 x 96 preview, and that preview is what savePhoto
        // writes.
        QVERIFY(tool.resizeImage());
        QCOMPARE(tool.preview().size(), QSize(96, 96));
        QVERIFY(tool.savePhoto());
        const QStringList photos = photos_in_sm();
        // Exactly one file is in the folder, and it has the name the tool reports.
        QCOMPARE(photos, QStringList{tool.savedName()});
        QVERIFY(tool.savedName().endsWith(QStringLiteral(".pvb")));
        // QImageReader judges the format by content, so this shows the .pvb file really is a JPEG
        // of 96 x 96.
        QImageReader reader(QDir(contact_files_dir()).filePath(tool.savedName()));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), QSize(96, 96));
        // The log line is matched literally, quotes around the generated name included.
        QVERIFY(env.logText().contains(QStringLiteral("] Creat imagine noua pe hdd cu numele de '") +
                                       tool.savedName() + QLatin1Char('\'')));
    }

    void editor_keeps_the_photo_only_when_saved()
    {
        TestEnvironment env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("face.png"));
        QVERIFY(random_picture(120, 150).save(path));
        qint64 id = 0;
        QString kept;
        {
            Form3 editor;
            // A new contact needs a name before it can be saved.
            editor.adauga_contact_nou();
            editor.findChild<QLineEdit*>(QStringLiteral("tx_nume"))->setText(QStringLiteral("With photo"));
            // The made photo's name, as the tool hands it over.
            PhotoTool tool;
            QVERIFY(tool.loadFile(path));
            QVERIFY(tool.savePhoto());
            kept = tool.savedName();
            // The editor only receives the file name the tool made. Saving stores that name in the
            // contact's poza field.
            editor.setPicture(kept);
            QVERIFY(editor.salveaza());
            id = editor.contactId();
        }
        // The contact is read back after the editor is gone, so the stored value is checked, not
        // the editor's state.
        QCOMPARE(read_contact(env.db(), id).poza, kept);
        QVERIFY(QFile::exists(contact_picture_path(kept)));

        {
            // Removing the picture and cancelling keeps the stored picture and its file.
            Form3 editor;
            QVERIFY(editor.editeaza_contact(id));
            // Removing the picture sets the editor's value to "-", the text stored for a contact
            // without a photo.
            editor.findChild<QPushButton*>(QStringLiteral("bt_sterge_poza"))->click();
            QCOMPARE(editor.picture(), QStringLiteral("-"));
            // Yes answers whatever question reject asks before closing, so the cancel goes through
            // without a click.
            MessageBox::setNextAnswer(QMessageBox::Yes);
            editor.reject();
        }
        QCOMPARE(read_contact(env.db(), id).poza, kept);
        QVERIFY(QFile::exists(contact_picture_path(kept)));
        {
            // Saved without it, the file goes.
            Form3 editor;
            QVERIFY(editor.editeaza_contact(id));
            editor.findChild<QPushButton*>(QStringLiteral("bt_sterge_poza"))->click();
            QVERIFY(editor.salveaza());
        }
        // Once saved without a picture, the record holds "-" and the earlier JPEG is deleted from
        // disk.
        QCOMPARE(read_contact(env.db(), id).poza, QStringLiteral("-"));
        QVERIFY(!QFile::exists(contact_picture_path(kept)));
    }
};

// Creates the application object and runs each private slot in turn, with init data rows feeding
// the matching test.
QTEST_MAIN(PhotoToolTest)
#include "photo_tool_qtest.moc"
