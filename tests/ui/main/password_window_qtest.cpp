/*
 * Drives PasswordWindow as a user would. It is built from a stored password value and shown with
 * ask(). It emits accepted once the text typed into "tx_pass" matches, and cancelled from
 * "bt_anuleaza". Checks run while typing goes on, so the tests wait on isChecking() before
 * asserting that nothing was accepted.
 */
#include "core/settings.h"
#include "store/text_encoder.h"
#include "store/user_password.h"
#include "ui/main/password_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace pinvara;

class PasswordWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Hashed once for the whole run and shared by every test as the stored value.
    void initTestCase() { hash_ = hash_password("open sesame"); }

    void acceptsAsSoonAsTheTypedTextMatches_data()
    {
        QTest::addColumn<bool>("legacy");
        QTest::newRow("hash") << false;
        QTest::newRow("legacy scrambled") << true;
    }
    void acceptsAsSoonAsTheTypedTextMatches()
    {
        QFETCH(bool, legacy);
        // The "legacy" row builds the window from codeaza_text's form of the same password instead
        // of the hash, so both stored forms must accept the same typed text.
        PasswordWindow window(nullptr, legacy ? codeaza_text("open sesame").value() : hash_);
        QSignalSpy accepted(&window, &PasswordWindow::accepted);
        window.ask();
        auto* input = window.findChild<QLineEdit*>("tx_pass");
        QVERIFY(input);
        QCOMPARE(input->echoMode(), QLineEdit::Password);
        QTest::keyClicks(input, "open sesam");
        // Waits for the check of the one-short text to finish, so the zero count below is a real
        // rejection and not a check still in flight.
        QTRY_VERIFY(!window.isChecking());
        QCOMPARE(accepted.count(), 0);
        QTest::keyClicks(input, "e");
        QTRY_COMPARE(accepted.count(), 1);
        QVERIFY(!window.isVisible());
    }

    void typingOnWhileAHashIsCheckedKeepsTheWindowResponsiveAndNewestTextWins()
    {
        PasswordWindow window(nullptr, hash_);
        QSignalSpy accepted(&window, &PasswordWindow::accepted);
        window.ask();
        auto* input = window.findChild<QLineEdit*>("tx_pass");
        // The whole password typed in one go, then one more character: the match in the middle was
        // an older text and must not count.
        input->setText("open sesame");
        input->setText("open sesamex");
        // Both texts may be checked while the newest waits; only once no check runs can the zero
        // count show that the stale "open sesame" match was dropped.
        QTRY_VERIFY(!window.isChecking());
        QCOMPARE(accepted.count(), 0);
        input->setText("open sesame");
        QTRY_COMPARE(accepted.count(), 1);
    }

    void cancelClosesWithoutAccepting()
    {
        PasswordWindow window(nullptr, hash_);
        QSignalSpy accepted(&window, &PasswordWindow::accepted);
        QSignalSpy cancelled(&window, &PasswordWindow::cancelled);
        window.ask();
        auto* cancel = window.findChild<QPushButton*>("bt_anuleaza");
        QVERIFY(cancel);
        window.findChild<QLineEdit*>("tx_pass")->setText("open sesame");
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(cancelled.count(), 1);
        // Longer than a check is expected to take, so a result arriving after the cancel would
        // have shown in the count.
        QTest::qWait(1500); // a check that was running ends without effect
        QCOMPARE(accepted.count(), 0);
    }

private:
    QString hash_;
};

QTEST_MAIN(PasswordWindowTest)
#include "password_window_qtest.moc"
