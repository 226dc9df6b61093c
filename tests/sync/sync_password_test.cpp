#include "sync/sync_password.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace pinvara;

namespace {

struct CommandCase {
    const char* name;
    const char* command;
    const char* password; // expected when errorKey is empty
    const char* errorKey;
    const char* detailHas; // a piece of the detail, when there is one to check
};

const CommandCase kCases[] = {
    {"plain echo", "echo hunter2", "hunter2", "", ""},
    // Only the first line counts, without its CR LF.
    {"CRLF output", R"(printf "pw-1\r\nsecond\r\n")", "pw-1", "", ""},
    {"bare CR at the end", R"(printf "pw-2\r")", "pw-2", "", ""},
    // Quotes group words: the two words are one argument, the third another.
    {"quoted argument with spaces", R"(printf "%s|" "two words" third)", "two words|third|", "", ""},
    // No shell runs it: the separator and the second command are echo's words.
    {"no shell", "echo a; rm x", "a; rm x", "", ""},
    {"no shell expansion", "echo $HOME *", "$HOME *", "", ""},
    {"failing command names its error", R"(sh -c "echo locked out >&2; echo leaked; exit 3")", "",
     "sync_pw_comanda_esuata", "locked out"},
    {"failing command without error output", "false", "", "sync_pw_comanda_esuata", "exit 1"},
    {"missing program", "pinvara-no-such-program --show", "", "sync_pw_comanda_lipsa",
     "pinvara-no-such-program"},
    {"empty output", "true", "", "sync_pw_comanda_goala", ""},
    {"empty first line", R"(printf "\nlater")", "", "sync_pw_comanda_goala", ""},
    {"empty command", "   ", "", "sync_pw_fara_comanda", ""},
};

class PasswordCommand : public testing::TestWithParam<CommandCase> {};

} // namespace

TEST_P(PasswordCommand, FirstLineOrReason)
{
    const CommandCase& c = GetParam();
    const SyncPassword result = password_from_command(QString::fromUtf8(c.command));
    EXPECT_EQ(result.errorKey.toStdString(), c.errorKey);
    EXPECT_EQ(result.password.toStdString(), c.password);
    EXPECT_EQ(result.ok(), QByteArray(c.errorKey).isEmpty());
    EXPECT_TRUE(result.errorDetail.contains(QString::fromUtf8(c.detailHas)))
        << result.errorDetail.toStdString();
    // What a failing command printed never reaches the detail: it may be the password.
    EXPECT_FALSE(result.errorDetail.contains("leaked"));
}

INSTANTIATE_TEST_SUITE_P(Table, PasswordCommand, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CommandCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
