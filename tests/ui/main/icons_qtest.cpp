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
};

QTEST_MAIN(IconsTest)
#include "icons_qtest.moc"
