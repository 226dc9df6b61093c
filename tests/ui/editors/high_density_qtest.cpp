// The windows on a screen at 200 %: pictures are made with the screen's pixels, not stretched
// from half as many. The whole test runs with Qt's scale factor at 2.
#include "core/language.h"
#include "support/test_environment.h"
#include "ui/editors/photo_tool.h"
#include "ui/main/icons.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace pinvara;
using namespace pinvara::test;

class HighDensityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(load_language(QStringLiteral("english.xml"), nullptr));
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
    }

    void iconsFollowTheScreen()
    {
        const QPixmap icon = program_pixmap(QStringLiteral("s1.ico"), 16);
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(icon.size(), QSize(32, 32));
    }

    void photoToolShowsThePictureInScreenPixels()
    {
        TestEnvironment env;
        QTemporaryDir folder;
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = folder.filePath(QStringLiteral("photo.png"));
        QVERIFY(picture.save(path));
        PhotoTool tool;
        QVERIFY(tool.loadFile(path));
        auto* view = tool.findChild<QLabel*>(QStringLiteral("pic_imagine"));
        QVERIFY(view);
        const QPixmap shown = view->pixmap();
        QCOMPARE(shown.devicePixelRatio(), 2.0);
        QCOMPARE(shown.size(), view->size() * 2);
    }
};

int main(int argc, char** argv)
{
    // Before the application exists: the scale factor is read once, at its start.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "high_density_qtest.moc"
