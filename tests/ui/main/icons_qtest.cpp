// The pictures of the program's icon names, at a size or at their own.
#include "support/test_environment.h"
#include "ui/main/icons.h"

#include <QTest>

using namespace pinvara;

class IconsTest : public QObject {
    Q_OBJECT

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("icon at 16") << "s1.ico" << 16 << QSize(16, 16);
        QTest::newRow("icon at 48") << "48_trash.ico" << 48 << QSize(48, 48);
        QTest::newRow("notice background at its own size") << "x.pvb" << 0 << QSize(400, 800);
        QTest::newRow("no such picture") << "nothing.ico" << 16 << QSize();
        QTest::newRow("negative size") << "s1.ico" << -1 << QSize();
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QSize, pixels);
        const QPixmap picture = program_pixmap(name, size);
        QCOMPARE(picture.isNull(), !pixels.isValid());
        if (pixels.isValid())
            QCOMPARE(picture.size(), pixels);
    }

    // A screen at 200 % gets pictures with four device pixels per logical one, drawn sharp from the
    // vector source rather than stretched; their logical size stays what the layout asked for.
    void picturesForHighDensityScreens_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::newRow("icon at 16, 200 %") << "s1.ico" << 16 << 2.0 << QSize(32, 32);
        QTest::newRow("icon at 48, 150 %") << "48_trash.ico" << 48 << 1.5 << QSize(72, 72);
        QTest::newRow("notice background, 200 %") << "x.pvb" << 0 << 2.0 << QSize(800, 1600);
        QTest::newRow("icon at 16, 100 %") << "s1.ico" << 16 << 1.0 << QSize(16, 16);
    }
    void picturesForHighDensityScreens()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(qreal, ratio);
        QFETCH(QSize, pixels);
        const QPixmap picture = program_pixmap(name, size, ratio);
        QCOMPARE(picture.size(), pixels);
        QCOMPARE(picture.devicePixelRatio(), ratio);
        QCOMPARE(picture.deviceIndependentSize().toSize(), pixels / ratio);
        // Drawn at the full density: the edge of the drawing is no wider than at 100 %, so some
        // pixel is fully covered next to one that is not (a stretched picture blurs every edge).
        const QImage image = picture.toImage();
        int sharpEdges = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 1; x < image.width(); ++x)
                if (std::abs(qAlpha(image.pixel(x, y)) - qAlpha(image.pixel(x - 1, y))) >= 200)
                    ++sharpEdges;
        QVERIFY(name == "x.pvb" || sharpEdges > 0);
    }
};

QTEST_MAIN(IconsTest)
#include "icons_qtest.moc"
