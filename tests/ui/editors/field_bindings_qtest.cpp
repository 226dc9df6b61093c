/*
 * Checks FieldBindings<Sample>, which ties widgets to members of a record through member pointers:
 * show() copies a record into the bound widgets and read() copies the widgets back into a record.
 * A text binding may take a pair of conversions, one applied on the way into the box and one on
 * the way back, and a position binding ties a combo box's current index to an int.
 */
#include "ui/editors/field_bindings.h"

#include <QCheckBox>
#include <QtTest>

using namespace pinvara;

namespace {

// Plain record for the bindings; phone starts as "-", the stored form of an empty field, so a
// default Sample already holds an empty phone.
struct Sample {
    bool flag = false;
    QString name;
    QString phone = QStringLiteral("-");
    int position = 0;
};

// The stored "-" of an empty field shows as an empty box, and an empty box is stored as "-".
QString shown(const QString& stored)
{
    return stored == QLatin1String("-") ? QString() : stored;
}
QString stored(const QString& shown)
{
    // Trims before both the test and the result, so " 0722 " is stored as "0722" and a box of only
    // spaces is stored as "-".
    return shown.trimmed().isEmpty() ? QStringLiteral("-") : shown.trimmed();
}

} // namespace

class FieldBindingsTest : public QObject {
    Q_OBJECT
private slots:
    void aRecordShowsAndReadsBackThroughItsConversions()
    {
        QCheckBox flag;
        QLineEdit name;
        QLineEdit phone;
        QComboBox list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        FieldBindings<Sample> fields;
        fields.check(&flag, &Sample::flag);
        fields.text(&name, &Sample::name);
        // Only phone goes through the conversions; name has none, so its text passes unchanged
        // both ways.
        fields.text(&phone, &Sample::phone, shown, stored);
        fields.position(&list, &Sample::position);

        // The stored "-" phone is shown as an empty box, and position 2 selects the third item,
        // "c".
        fields.show(Sample{true, QStringLiteral("Ana"), QStringLiteral("-"), 2});
        QVERIFY(flag.isChecked());
        QCOMPARE(name.text(), QStringLiteral("Ana"));
        QCOMPARE(phone.text(), QString());
        QCOMPARE(list.currentIndex(), 2);

        flag.setChecked(false);
        phone.setText(QStringLiteral(" 0722 "));
        list.setCurrentIndex(1);
        // Every bound member of the default record is overwritten from the widgets, so name reads
        // back "Ana" without having been touched.
        Sample read;
        fields.read(read);
        QCOMPARE(read.flag, false);
        QCOMPARE(read.name, QStringLiteral("Ana"));
        QCOMPARE(read.phone, QStringLiteral("0722"));
        QCOMPARE(read.position, 1);
    }

    // The list holds three items, so valid indexes run 0 to 2: -4 is shown as 0 and 9 as 2.
    void aPositionBeyondTheListShowsItsNearestEnd_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        QTest::addRow("below") << -4 << 0;
        QTest::addRow("inside") << 1 << 1;
        QTest::addRow("beyond") << 9 << 2;
    }
    void aPositionBeyondTheListShowsItsNearestEnd()
    {
        QFETCH(int, stored);
        QFETCH(int, shown);
        QComboBox list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        FieldBindings<Sample> fields;
        fields.position(&list, &Sample::position);
        Sample sample;
        sample.position = stored;
        fields.show(sample);
        QCOMPARE(list.currentIndex(), shown);
    }
};

QTEST_MAIN(FieldBindingsTest)
#include "field_bindings_qtest.moc"
