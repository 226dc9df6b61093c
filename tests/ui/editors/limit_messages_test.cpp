// Each message that states a range states the range its check really accepts, in every language.
#include "core/language.h"
#include "engine/editor_values.h"
#include "ui/editors/contact_editor_rules.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pinvara;

namespace {

// Wraps year_box_value, which also writes out its stored form, so it fits the same one-argument
// check as the lambdas; only the return value is used.
bool accepts_year(const QString& text)
{
    QString stored;
    return year_box_value(text, &stored);
}

} // namespace

// For each message key in each language, the check must accept both bounds and refuse one past
// each, and the translated text must contain both bound numbers, so a message and its check cannot
// drift apart.
TEST(LimitMessages, EachMessageNamesTheBoundsItsCheckAccepts)
{
    const struct {
        const char* key;
        std::function<bool(const QString&)> accepts;
        int low;
        int high;
    } cases[] = {
        {"msg_an_invalid", accepts_year, 1700, 2100},
        {"msg_an_invalid_sarb", [](const QString& t) { return valid_start_year(t); }, 1900, 2099},
        {"war_intro_nr_zile", [](const QString& t) { return valid_event_interval(t); }, 1, 365},
    };
    // Each language is loaded in turn, and every case is checked again under it.
    for (const char* file : {"english.xml", "romana.xml"}) {
        QString error;
        ASSERT_TRUE(load_language(QString::fromLatin1(file), &error)) << error.toStdString();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file) + " " + c.key);
            EXPECT_TRUE(c.accepts(QString::number(c.low)));
            EXPECT_TRUE(c.accepts(QString::number(c.high)));
            EXPECT_FALSE(c.accepts(QString::number(c.low - 1)));
            EXPECT_FALSE(c.accepts(QString::number(c.high + 1)));
            const QString text = lang(QString::fromLatin1(c.key));
            EXPECT_TRUE(text.contains(QString::number(c.low))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::number(c.high))) << text.toStdString();
        }
    }
}
