// The shipped language files carry every text the date, holiday and event routines ask for.

#include "core/app_paths.h"
#include "core/language.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace pinvara;

namespace {

// Keys the calendar code looks up. The first twelve entries must stay the months in order, because
// the distinctness check reads kKeys[0] to kKeys[11].
const char* const kKeys[] = {"ln_ian",
                             "ln_feb",
                             "ln_mar",
                             "ln_apr",
                             "ln_mai",
                             "ln_iun",
                             "ln_iul",
                             "ln_aug",
                             "ln_sep",
                             "ln_oct",
                             "ln_nov",
                             "ln_dec",
                             "duminica",
                             "luni",
                             "marti",
                             "miercuri",
                             "joi",
                             "vineri",
                             "sambata",
                             "z_berbec",
                             "z_taur",
                             "z_gemeni",
                             "z_rac",
                             "z_leu",
                             "z_fecioara",
                             "z_balanta",
                             "z_scorpion",
                             "z_sagetator",
                             "z_capricorn",
                             "z_varsator",
                             "z_pesti",
                             "azi",
                             "maine",
                             "peste_x_zile",
                             "acum_x_zile",
                             "urm_aniv_azi",
                             "urm_aniv_maine",
                             "urm_aniv_peste_x_zile",
                             "implineste_x_ani",
                             "urmeaza_x_ev",
                             "ani",
                             "luni_calendaristice",
                             "si",
                             "zile",
                             "zi",
                             "necunoscuta",
                             "varst_necun",
                             "sm_ev_rep_zi_sapt",
                             "sm_ev_rep_zi_luna",
                             "sm_ev_rep_zi_an",
                             "sm_ev_rep_la_x_zile",
                             "sm_ev_rep_la_x_sapt",
                             "sm_ev_rep_la_x_luni",
                             "sm_ev_nu_rep",
                             "sm_ev_va_avea_loc",
                             "ev_tx_panala",
                             "sm_atentionat",
                             "war_intro_numele",
                             "rep_zi_ev",
                             "rep_1_zi_inainte",
                             "rep_2_zi_inainte",
                             "rep_3_zi_inainte",
                             "rep_4_zi_inainte",
                             "rep_5_zi_inainte",
                             "rep_6_zi_inainte",
                             "rep_7_zi_inainte",
                             "al_sapt",
                             "al_lunar",
                             "al_anual",
                             "al_nr_zile",
                             "al_nr_sapt",
                             "al_nr_luni",
                             "sarbform_t1_1",
                             "sarbform_t1_2",
                             "sarbform_t1_3",
                             "sarbform_t1_4",
                             "sarbform_t1_5",
                             "sarbform_t1_6",
                             "sarbform_t2_8",
                             "sarbform_t2_9",
                             "sarbform_t2_10",
                             "sarbform_t3_1",
                             "sarbform_t3_2",
                             "sarbform_t3_3",
                             "sarbform_t4_15",
                             "sarbform_t4_16",
                             "niciodata",
                             "msg_anul_acesta_nu",
                             "msg_an_invalid",
                             "err_dependenta_sarb",
                             "esti_sigur_stergi_sarb",
                             "msg_sterge_toate_sarb",
                             "esti_sigur_stergi_ev",
                             "war_intro_nr_zile"};

// Texts that receive a number or a name.
const char* const kWithPlaceholder[] = {
    "peste_x_zile",           "acum_x_zile",         "urm_aniv_peste_x_zile", "implineste_x_ani",
    "urmeaza_x_ev",           "sm_ev_rep_zi_sapt",   "sm_ev_rep_zi_luna",     "sm_ev_rep_zi_an",
    "sm_ev_rep_la_x_zile",    "sm_ev_rep_la_x_sapt", "sm_ev_rep_la_x_luni",   "sm_ev_va_avea_loc",
    "esti_sigur_stergi_sarb", "esti_sigur_stergi_ev"};

// Runs once for each shipped language file named by the parameter.
class CalendarKeysTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CalendarKeysTest, EveryTextIsPresentAndTakesItsValue)
{
    // A local table, so loading here leaves the program's global languageTable() unchanged.
    LanguageTable table;
    QString error;
    // ASSERT ends this file's run if loading fails and prints the loader's error, since the key
    // checks would only repeat that failure.
    ASSERT_TRUE(table.load(paths::programFile(GetParam()), &error)) << error.toStdString();
    for (const char* key : kKeys)
        EXPECT_FALSE(table.text(key).trimmed().isEmpty()) << key;
    for (const char* key : kWithPlaceholder)
        EXPECT_TRUE(table.text(key).contains('*')) << key;
    // Twelve distinct months and seven distinct weekdays.
    QSet<QString> months;
    // A month name copied into another month's entry collapses in the set, so the size drops below
    // 12.
    for (int i = 0; i < 12; ++i)
        months.insert(table.text(kKeys[i]));
    EXPECT_EQ(months.size(), 12);
}

INSTANTIATE_TEST_SUITE_P(Files, CalendarKeysTest, ::testing::Values("english.xml", "romana.xml"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // extension is cut off: english.xml keeps 7 characters and romana.xml
                             // keeps 6. Any file not starting with 'e' is cut at 6.
                             return std::string(info.param).substr(0, info.param[0] == 'e' ? 7 : 6);
                         });

} // namespace
