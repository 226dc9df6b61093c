#include "sync/field_merge.h"

#include "exchange/ics_component_out.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace pinvara {
namespace {

// Lines that only say when or by what a side wrote: never a change of the item itself.
bool is_write_stamp(const QByteArray& key)
{
    return key == "REV" || key == "PRODID" || key == "DTSTAMP" || key == "LAST-MODIFIED";
}

// One component merged on its own: the vCard, the calendar's own lines, the series, a changed
// occurrence, a time zone.
struct Unit {
    QByteArray id;
    QByteArray name;
    QList<QByteArray> order;                     // field keys as first written
    QHash<QByteArray, QList<QByteArray>> fields; // key -> its lines, sorted
    QByteArray recurrenceId;
    QByteArray tzid;
};

struct Object {
    QByteArray outer; // "VCARD" or "VCALENDAR"
    QList<Unit> units;
};

QList<QByteArray> unfolded_lines(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t') && !lines.isEmpty())
            lines.last() += line.mid(1);
        else if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The property name and its parameters, split at the first ':' outside a quoted parameter value.
struct LineHead {
    QByteArray name;
    QList<QByteArray> params;
    QByteArray value;
};

LineHead line_head(const QByteArray& line)
{
    LineHead head;
    bool quoted = false;
    qsizetype start = 0;
    bool inName = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ';' || c == ':')) {
            const QByteArray part = line.mid(start, i - start);
            if (inName)
                head.name = part.toUpper();
            else
                head.params.append(part);
            inName = false;
            start = i + 1;
            if (c == ':') {
                head.value = line.mid(i + 1);
                return head;
            }
        }
    }
    head.name = inName ? line.toUpper() : head.name;
    return head;
}

// A property's name with the types it is for, so that a work phone and a mobile phone are two
// fields ("TEL;TYPE=CELL"); vCard 2.1's bare types ("TEL;CELL") count the same.
QByteArray field_key(const LineHead& head)
{
    QList<QByteArray> types;
    for (const QByteArray& param : head.params) {
        const qsizetype eq = param.indexOf('=');
        if (eq < 0) {
            types.append(param.toUpper());
        } else if (param.left(eq).trimmed().toUpper() == "TYPE") {
            for (const QByteArray& type : param.mid(eq + 1).split(','))
                types.append(type.toUpper().replace('"', ""));
        }
    }
    if (types.isEmpty())
        return head.name;
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return head.name + ";TYPE=" + types.join(',');
}

void add_field(Unit& unit, const QByteArray& key, const QByteArray& line)
{
    if (!unit.fields.contains(key))
        unit.order.append(key);
    QList<QByteArray>& lines = unit.fields[key];
    lines.insert(std::lower_bound(lines.begin(), lines.end(), line), line);
}

void finish_unit(Unit& unit)
{
    unit.id = unit.name;
    if (!unit.recurrenceId.isEmpty())
        unit.id += "/RECURRENCE-ID=" + unit.recurrenceId;
    else if (!unit.tzid.isEmpty())
        unit.id += "/TZID=" + unit.tzid;
}

// The object's units; an empty object where the text is not one vCard or one calendar.
Object parse_object(const QByteArray& text)
{
    Object object;
    const QList<QByteArray> lines = unfolded_lines(text);
    Unit* unit = nullptr; // where the lines at the current depth go
    QByteArray block;     // a nested component (an alarm, a time zone rule) kept whole
    QByteArray blockName;
    int blockDepth = 0;
    Unit outerUnit;
    for (const QByteArray& line : lines) {
        const LineHead head = line_head(line);
        const QByteArray value = head.value.trimmed().toUpper();
        if (blockDepth > 0) {
            block += line + '\n';
            if (head.name == "BEGIN")
                ++blockDepth;
            else if (head.name == "END" && --blockDepth == 0) {
                block.chop(1);
                add_field(*unit, "BEGIN:" + blockName, block);
            }
            continue;
        }
        if (head.name == "BEGIN") {
            if (object.outer.isEmpty()) {
                if (value != "VCARD" && value != "VCALENDAR")
                    return {};
                object.outer = value;
                outerUnit.name = value;
                unit = &outerUnit;
            } else if (object.outer == "VCALENDAR" && unit == &outerUnit) {
                object.units.append(Unit{});
                unit = &object.units.last();
                unit->name = value;
            } else {
                blockName = value;
                block = line + '\n';
                blockDepth = 1;
            }
            continue;
        }
        if (head.name == "END") {
            if (unit == &outerUnit) {
                finish_unit(outerUnit);
                object.units.prepend(outerUnit);
                return object;
            }
            if (unit) {
                finish_unit(*unit);
                unit = &outerUnit;
            }
            continue;
        }
        if (!unit)
            return {};
        if (head.name == "RECURRENCE-ID")
            unit->recurrenceId = head.value;
        else if (head.name == "TZID")
            unit->tzid = head.value;
        add_field(*unit, field_key(head), line);
    }
    return {}; // never closed: not an object to merge
}

bool same_content(const Unit& a, const Unit& b)
{
    QSet<QByteArray> keys(a.order.begin(), a.order.end());
    keys.unite(QSet<QByteArray>(b.order.begin(), b.order.end()));
    for (const QByteArray& key : keys) {
        if (!is_write_stamp(key) && a.fields.value(key) != b.fields.value(key))
            return false;
    }
    return true;
}

const Unit* find_unit(const Object& object, const QByteArray& id)
{
    for (const Unit& unit : object.units) {
        if (unit.id == id)
            return &unit;
    }
    return nullptr;
}

QList<QByteArray> larger_sequence(const QList<QByteArray>& local, const QList<QByteArray>& remote)
{
    auto number = [](const QList<QByteArray>& lines) {
        return lines.isEmpty() ? -1 : line_head(lines.first()).value.trimmed().toLongLong();
    };
    return number(local) > number(remote) ? local : remote;
}

class Merger {
public:
    FieldMerge result;

    Unit mergeUnit(const Unit* base, const Unit& local, const Unit& remote)
    {
        Unit merged;
        merged.id = remote.id;
        merged.name = remote.name;
        QList<QByteArray> keys = remote.order;
        for (const QByteArray& key : local.order) {
            if (!remote.fields.contains(key))
                keys.append(key);
        }
        for (const QByteArray& key : keys) {
            const QList<QByteArray> lines = mergeField(key, base, local, remote);
            if (!lines.isEmpty()) {
                merged.order.append(key);
                merged.fields.insert(key, lines);
            }
        }
        return merged;
    }

private:
    QList<QByteArray> mergeField(const QByteArray& key, const Unit* base, const Unit& local,
                                 const Unit& remote)
    {
        const QList<QByteArray> l = local.fields.value(key);
        const QList<QByteArray> r = remote.fields.value(key);
        if (is_write_stamp(key))
            return r.isEmpty() ? l : r;
        if (key == "SEQUENCE")
            return larger_sequence(l, r);
        const QList<QByteArray> b = base ? base->fields.value(key) : QList<QByteArray>();
        if (l == r || l == b)
            return r;
        if (r == b)
            return l;
        const bool master = !remote.id.contains('/');
        result.conflicts.append({master ? key : remote.id + '/' + key, l});
        return r;
    }
};

void write_unit(QByteArray& out, const Unit& unit, bool version_first)
{
    out += "BEGIN:" + unit.name + "\r\n";
    auto write_field = [&](const QByteArray& key) {
        for (const QByteArray& lines : unit.fields.value(key)) {
            for (const QByteArray& line : lines.split('\n'))
                out += folded_line(line);
        }
    };
    if (version_first && unit.fields.contains("VERSION"))
        write_field("VERSION");
    for (const QByteArray& key : unit.order) {
        if (!(version_first && key == "VERSION"))
            write_field(key);
    }
}

} // namespace

FieldMerge merge_fields(const QByteArray& base, const QByteArray& local, const QByteArray& remote)
{
    const Object b = parse_object(base);
    const Object l = parse_object(local);
    const Object r = parse_object(remote);
    Merger merger;
    if (l.units.isEmpty() || r.units.isEmpty() || l.outer != r.outer) {
        // Nothing to merge field by field: the server's version stands, the local one is kept whole.
        merger.result.text = remote;
        if (local != remote)
            merger.result.conflicts.append(
                {l.outer.isEmpty() ? QByteArray("BEGIN") : l.outer, unfolded_lines(local)});
        return merger.result;
    }

    QList<Unit> units;
    for (const Unit& remoteUnit : r.units) {
        const Unit* baseUnit = find_unit(b, remoteUnit.id);
        if (const Unit* localUnit = find_unit(l, remoteUnit.id))
            units.append(merger.mergeUnit(baseUnit, *localUnit, remoteUnit));
        else if (!baseUnit || !same_content(*baseUnit, remoteUnit))
            units.append(remoteUnit); // deleted here but changed (or added) there: the change stays
    }
    for (const Unit& localUnit : l.units) {
        if (find_unit(r, localUnit.id))
            continue;
        const Unit* baseUnit = find_unit(b, localUnit.id);
        if (!baseUnit || !same_content(*baseUnit, localUnit))
            units.append(localUnit); // added here, or deleted there after it changed here
    }

    // The object's own unit (the vCard, or the calendar's lines) opens the text and closes it last.
    QByteArray& out = merger.result.text;
    const bool vcard = r.outer == "VCARD";
    write_unit(out, units.first(), vcard);
    for (qsizetype i = 1; i < units.size(); ++i) {
        write_unit(out, units[i], false);
        out += "END:" + units[i].name + "\r\n";
    }
    out += "END:" + units.first().name + "\r\n";
    return merger.result;
}

} // namespace pinvara
