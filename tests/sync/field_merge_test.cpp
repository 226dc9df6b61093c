#include "sync/field_merge.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace pinvara {
namespace {

QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray text;
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

QByteArray card(std::initializer_list<const char*> fields)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    for (const char* field : fields)
        text += QByteArray(field) + "\r\n";
    return text + "END:VCARD\r\n";
}

QList<QByteArray> conflict_fields(const FieldMerge& merge)
{
    QList<QByteArray> fields;
    for (const FieldConflict& conflict : merge.conflicts)
        fields.append(conflict.field);
    return fields;
}

struct CardCase {
    const char* what;
    QByteArray base, local, remote;
    QByteArray merged;
    QList<QByteArray> conflicts;
};

class CardMerge : public testing::TestWithParam<CardCase> {};

TEST_P(CardMerge, KeepsEachSidesChangeAndListsClashes)
{
    const CardCase& c = GetParam();
    const FieldMerge merge = merge_fields(c.base, c.local, c.remote);
    EXPECT_EQ(merge.text.toStdString(), c.merged.toStdString()) << c.what;
    EXPECT_EQ(conflict_fields(merge), c.conflicts) << c.what;
}

const QByteArray kBase = card(
    {"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro", "REV:20260101T000000Z"});

INSTANTIATE_TEST_SUITE_P(
    Fields, CardMerge,
    testing::Values(
        CardCase{"different fields: both changes stay",
                 kBase,
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0711", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro",
                       "REV:20260102T000000Z"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@y.ro",
                       "REV:20260103T000000Z"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0711", "TEL;TYPE=WORK:0211", "EMAIL:ana@y.ro",
                       "REV:20260103T000000Z"}),
                 {}},
        CardCase{"two phones of one name are two fields",
                 kBase,
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0711", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0222", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0711", "TEL;TYPE=WORK:0222", "EMAIL:ana@x.ro"}),
                 {}},
        CardCase{"the same field changed differently: the server's stays",
                 kBase,
                 card({"FN:Ana Popa", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Popescu", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Popescu", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 {"FN"}},
        CardCase{"the same change on both sides is no clash",
                 kBase,
                 card({"FN:Ana Popa", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Popa", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 card({"FN:Ana Popa", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro"}),
                 {}},
        CardCase{"a field removed here and untouched there goes",
                 kBase,
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "REV:20260101T000000Z"}),
                 kBase,
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "REV:20260101T000000Z"}),
                 {}},
        CardCase{"removed there, changed here: a clash keeping the local lines",
                 kBase,
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@z.ro"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211"}),
                 card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211"}),
                 {"EMAIL"}},
        CardCase{
            "a field added on each side: both kept, the local one after the server's",
            kBase,
            card({"FN:Ana Pop", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211", "EMAIL:ana@x.ro", "NOTE:here"}),
            card({"FN:Ana Pop", "BDAY:1990-05-01", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211",
                  "EMAIL:ana@x.ro"}),
            card({"FN:Ana Pop", "BDAY:1990-05-01", "TEL;TYPE=CELL:0700", "TEL;TYPE=WORK:0211",
                  "EMAIL:ana@x.ro", "NOTE:here"}),
            {}},
        CardCase{"never synced: what only one side has is taken, what differs clashes",
                 QByteArray(),
                 card({"FN:Ana Pop", "NOTE:here"}),
                 card({"FN:Ana P.", "BDAY:1990-05-01"}),
                 card({"FN:Ana P.", "BDAY:1990-05-01", "NOTE:here"}),
                 {"FN"}},
        CardCase{"vCard 2.1 bare types and parameter order name the same field",
                 crlf({"BEGIN:VCARD", "VERSION:2.1", "TEL;CELL;VOICE:0700", "FN:A", "END:VCARD"}),
                 crlf({"BEGIN:VCARD", "VERSION:2.1", "TEL;CELL;VOICE:0700", "FN:B", "END:VCARD"}),
                 crlf({"BEGIN:VCARD", "VERSION:2.1", "TEL;VOICE;CELL:0799", "FN:A", "END:VCARD"}),
                 crlf({"BEGIN:VCARD", "VERSION:2.1", "TEL;VOICE;CELL:0799", "FN:B", "END:VCARD"}),
                 {}}));

TEST(FieldMerge, ClashKeepsTheLocalLinesForTheNote)
{
    const FieldMerge merge =
        merge_fields(card({"NOTE:a"}), card({"NOTE:here", "NOTE:second"}), card({"NOTE:there"}));
    ASSERT_EQ(merge.conflicts.size(), 1);
    EXPECT_EQ(merge.conflicts[0].localLines, (QList<QByteArray>{"NOTE:here", "NOTE:second"}));
    EXPECT_TRUE(merge.text.contains("NOTE:there\r\n"));
    EXPECT_FALSE(merge.text.contains("NOTE:here"));
}

TEST(FieldMerge, VersionStaysFirstAndLongLinesAreFoldedAgain)
{
    const QByteArray longNote = "NOTE:" + QByteArray(200, 'x');
    QByteArray folded = "BEGIN:VCARD\r\nFN:A\r\nVERSION:4.0\r\n";
    folded += longNote.left(75) + "\r\n " + longNote.mid(75) + "\r\nEND:VCARD\r\n";
    const FieldMerge merge = merge_fields(folded, folded, folded);
    EXPECT_TRUE(merge.text.startsWith("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:A\r\n"));
    for (const QByteArray& line : merge.text.split('\n'))
        EXPECT_LE(line.size(), 76); // 75 octets and the CR
    EXPECT_EQ(merge_fields({}, merge.text, merge.text).conflicts.size(), 0);
    QByteArray unfolded = merge.text;
    EXPECT_TRUE(unfolded.replace("\r\n ", "").contains(longNote));
}

TEST(FieldMerge, QuotedColonInAParameterDoesNotEndTheName)
{
    const QByteArray base = card({"ADR;LABEL=\"Str. A: 1\":;;Str. A 1;;;;", "FN:A"});
    const QByteArray local = card({"ADR;LABEL=\"Str. A: 1\":;;Str. A 1;;;;", "FN:B"});
    const QByteArray remote = card({"ADR;LABEL=\"Str. A: 2\":;;Str. A 2;;;;", "FN:A"});
    const FieldMerge merge = merge_fields(base, local, remote);
    EXPECT_TRUE(merge.conflicts.isEmpty());
    EXPECT_TRUE(merge.text.contains("Str. A 2;;;;\r\nFN:B\r\n"));
}

TEST(FieldMerge, WriteStampsNeverClashAndSequenceTakesTheLarger)
{
    const QByteArray base =
        crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//a//EN", "BEGIN:VEVENT", "UID:1",
              "DTSTAMP:20260101T000000Z", "SEQUENCE:1", "SUMMARY:S", "END:VEVENT", "END:VCALENDAR"});
    const QByteArray local =
        crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//b//EN", "BEGIN:VEVENT", "UID:1",
              "DTSTAMP:20260102T000000Z", "SEQUENCE:4", "SUMMARY:S", "END:VEVENT", "END:VCALENDAR"});
    const QByteArray remote =
        crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//a//EN", "BEGIN:VEVENT", "UID:1",
              "DTSTAMP:20260103T000000Z", "SEQUENCE:2", "SUMMARY:S", "END:VEVENT", "END:VCALENDAR"});
    const FieldMerge merge = merge_fields(base, local, remote);
    EXPECT_TRUE(merge.conflicts.isEmpty());
    EXPECT_EQ(merge.text.toStdString(),
              crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//a//EN", "BEGIN:VEVENT", "UID:1",
                    "DTSTAMP:20260103T000000Z", "SEQUENCE:4", "SUMMARY:S", "END:VEVENT", "END:VCALENDAR"})
                  .toStdString());
}

// A series with one changed occurrence and an alarm: the components are merged one by one.
TEST(FieldMerge, CalendarComponentsAndAlarmsMergeOnTheirOwn)
{
    auto calendar = [](const char* masterStart, const char* alarm, const char* occurrenceSummary,
                       const char* extraOccurrence) {
        QByteArray text = crlf({"BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT", "UID:s"});
        text += QByteArray("DTSTART;VALUE=DATE:") + masterStart + "\r\n";
        text += crlf({"RRULE:FREQ=WEEKLY", "SUMMARY:Weekly"});
        if (*alarm)
            text += crlf({"BEGIN:VALARM", "ACTION:DISPLAY"}) + "TRIGGER:" + alarm + "\r\nEND:VALARM\r\n";
        text += crlf({"END:VEVENT", "BEGIN:VEVENT", "UID:s", "RECURRENCE-ID;VALUE=DATE:20260108"});
        text += QByteArray("SUMMARY:") + occurrenceSummary + "\r\nEND:VEVENT\r\n";
        if (*extraOccurrence)
            text += crlf({"BEGIN:VEVENT", "UID:s"}) + "RECURRENCE-ID;VALUE=DATE:" + extraOccurrence +
                    "\r\nSUMMARY:moved\r\nEND:VEVENT\r\n";
        return text + "END:VCALENDAR\r\n";
    };
    const QByteArray base = calendar("20260101", "", "Once", "");
    // Here: an alarm on the series and the occurrence renamed; there: the series moved, another
    // occurrence changed.
    const QByteArray local = calendar("20260101", "-PT1H", "Renamed", "");
    const QByteArray remote = calendar("20260102", "", "Once", "20260115");
    const FieldMerge merge = merge_fields(base, local, remote);
    EXPECT_TRUE(merge.conflicts.isEmpty());
    EXPECT_EQ(merge.text.toStdString(), calendar("20260102", "-PT1H", "Renamed", "20260115").toStdString());

    // Both renamed the occurrence: the clash names the occurrence.
    const FieldMerge clash =
        merge_fields(base, calendar("20260101", "", "Here", ""), calendar("20260101", "", "There", ""));
    EXPECT_EQ(conflict_fields(clash), (QList<QByteArray>{"VEVENT/RECURRENCE-ID=20260108/SUMMARY"}));
}

TEST(FieldMerge, OccurrenceDeletedOnOneSideGoesUnlessTheOtherChangedIt)
{
    const QByteArray series =
        crlf({"BEGIN:VCALENDAR", "BEGIN:VEVENT", "UID:s", "RRULE:FREQ=DAILY", "END:VEVENT"});
    const QByteArray occurrence =
        crlf({"BEGIN:VEVENT", "UID:s", "RECURRENCE-ID:20260105T100000Z", "SUMMARY:x", "END:VEVENT"});
    const QByteArray changed =
        crlf({"BEGIN:VEVENT", "UID:s", "RECURRENCE-ID:20260105T100000Z", "SUMMARY:y", "END:VEVENT"});
    const QByteArray end = "END:VCALENDAR\r\n";
    // Deleted there, untouched here: gone.
    EXPECT_EQ(merge_fields(series + occurrence + end, series + occurrence + end, series + end).text,
              series + end);
    // Deleted there, changed here: the change stays.
    EXPECT_EQ(merge_fields(series + occurrence + end, series + changed + end, series + end).text,
              series + changed + end);
    // Deleted here, changed there: the change stays.
    EXPECT_EQ(merge_fields(series + occurrence + end, series + end, series + changed + end).text,
              series + changed + end);
}

TEST(FieldMerge, TextThatIsNoObjectKeepsTheServersWholeAndTheLocalAsAClash)
{
    const QByteArray remote = card({"FN:A"});
    for (const QByteArray& local : {QByteArray("garbage"), QByteArray("BEGIN:VCARD\r\nFN:A\r\n"),
                                    crlf({"BEGIN:VCALENDAR", "END:VCALENDAR"})}) {
        const FieldMerge merge = merge_fields(card({"FN:A"}), local, remote);
        EXPECT_EQ(merge.text, remote);
        EXPECT_EQ(merge.conflicts.size(), 1) << local.toStdString();
    }
}

} // namespace
} // namespace pinvara
