/*
 * Checks that answers queued with FileDialog::setNextAnswer are used first-in first-out by
 * whichever dialog call comes next. An empty answer acts as a cancel, and a list answer given to a
 * one-file choice yields its first entry.
 */
#include "ui/main/file_dialog.h"

#include <QtTest>

using namespace pinvara;

// Answers given in advance stand in for the dialogs, in the order they were given.
class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void answersComeInOrderAndAnEmptyOneCancels()
    {
        FileDialog::setNextAnswer(QStringLiteral("/tmp/a.pvh"));
        // The empty answer is taken by the next call, the first openFileNames, which then returns
        // an empty list.
        FileDialog::setNextAnswer(QString());
        FileDialog::setNextAnswer(QStringList{QStringLiteral("/tmp/b.vcf"), QStringLiteral("/tmp/c.csv")});
        FileDialog::setNextAnswer(QStringLiteral("/tmp/folder"));

        QCOMPARE(FileDialog::saveFileName(nullptr, QString(), QString()), QStringLiteral("/tmp/a.pvh"));
        QCOMPARE(FileDialog::openFileNames(nullptr, QString()), QStringList());
        QCOMPARE(FileDialog::openFileNames(nullptr, QString()),
                 (QStringList{QStringLiteral("/tmp/b.vcf"), QStringLiteral("/tmp/c.csv")}));
        QCOMPARE(FileDialog::existingFolder(nullptr, QString(), QString()), QStringLiteral("/tmp/folder"));
    }

    void aListAnswersAOneFileChoiceWithItsFirst()
    {
        FileDialog::setNextAnswer(
            QStringList{QStringLiteral("/tmp/first.jpg"), QStringLiteral("/tmp/second.jpg")});
        QCOMPARE(FileDialog::openFileName(nullptr, QString()), QStringLiteral("/tmp/first.jpg"));
    }
};

QTEST_MAIN(FileDialogTest)
#include "file_dialog_qtest.moc"
