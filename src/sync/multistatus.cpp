/*
 * Parses WebDAV multistatus and error bodies with QXmlStreamReader. parse_multistatus keeps a
 * stack of recognised tags, so each element is read by its depth and its ancestors rather than by
 * its name alone. Values found inside a propstat are gathered in a scratch DavResource and copied
 * into the response only when that propstat's status is 2xx. Every token of both parsers first
 * passes refused_token, which rejects document types, entity references and nesting past
 * kDavMaxXmlDepth.
 */
#include "sync/multistatus.h"

#include <QXmlStreamReader>

#include <array>

namespace pinvara {

namespace {

// Other stands for any element not listed in kTags; the parser's stack holds these values, so
// ancestor checks are plain enum comparisons.
enum class Tag {
    Other,
    Multistatus,
    Response,
    Href,
    Status,
    Propstat,
    Prop,
    SyncToken,
    GetEtag,
    DisplayName,
    ResourceType,
    Collection,
    Calendar,
    AddressBook,
    ComponentSet,
    Comp,
    ReportSet,
    SupportedReport,
    Report,
    SyncCollection,
    GetCtag,
    CalendarData,
    AddressData,
    CurrentUserPrincipal,
    CalendarHomeSet,
    AddressBookHomeSet,
};

struct TagName {
    const char* ns;
    const char* local;
    Tag tag;
};

// Both the namespace and the local name must match, so an element with a known local name in
// another namespace maps to Tag::Other.
constexpr std::array kTags{
    TagName{kDavNs, "multistatus", Tag::Multistatus},
    TagName{kDavNs, "response", Tag::Response},
    TagName{kDavNs, "href", Tag::Href},
    TagName{kDavNs, "status", Tag::Status},
    TagName{kDavNs, "propstat", Tag::Propstat},
    TagName{kDavNs, "prop", Tag::Prop},
    TagName{kDavNs, "sync-token", Tag::SyncToken},
    TagName{kDavNs, "getetag", Tag::GetEtag},
    TagName{kDavNs, "displayname", Tag::DisplayName},
    TagName{kDavNs, "resourcetype", Tag::ResourceType},
    TagName{kDavNs, "collection", Tag::Collection},
    TagName{kCalDavNs, "calendar", Tag::Calendar},
    TagName{kCardDavNs, "addressbook", Tag::AddressBook},
    TagName{kCalDavNs, "supported-calendar-component-set", Tag::ComponentSet},
    TagName{kCalDavNs, "comp", Tag::Comp},
    TagName{kDavNs, "supported-report-set", Tag::ReportSet},
    TagName{kDavNs, "supported-report", Tag::SupportedReport},
    TagName{kDavNs, "report", Tag::Report},
    TagName{kDavNs, "sync-collection", Tag::SyncCollection},
    TagName{kCalendarServerNs, "getctag", Tag::GetCtag},
    TagName{kCalDavNs, "calendar-data", Tag::CalendarData},
    TagName{kCardDavNs, "address-data", Tag::AddressData},
    TagName{kDavNs, "current-user-principal", Tag::CurrentUserPrincipal},
    TagName{kCalDavNs, "calendar-home-set", Tag::CalendarHomeSet},
    TagName{kCardDavNs, "addressbook-home-set", Tag::AddressBookHomeSet},
};

Tag tag_of(const QXmlStreamReader& xml)
{
    const QStringView ns = xml.namespaceUri();
    const QStringView local = xml.name();
    for (const TagName& t : kTags) {
        if (local == QLatin1String(t.local) && ns == QLatin1String(t.ns))
            return t.tag;
    }
    return Tag::Other;
}

// Character data is collected only while one of these elements is innermost; text directly inside
// any other element, such as whitespace inside prop, is dropped.
bool carries_text(Tag tag)
{
    switch (tag) {
    case Tag::Href:
    case Tag::Status:
    case Tag::SyncToken:
    case Tag::GetEtag:
    case Tag::DisplayName:
    case Tag::GetCtag:
    case Tag::CalendarData:
    case Tag::AddressData:
        return true;
    default:
        return false;
    }
}

bool is_success(int status)
{
    return status >= 200 && status < 300;
}

// Copies one property's value; the flags and lists of a property group replace the earlier ones.
void take_property(DavResource& to, const DavResource& from, Tag property)
{
    // Tags without a case, Tag::Other among them, copy nothing, so an unrecognised property is
    // known only by the name recorded in DavPropStat::properties.
    switch (property) {
    case Tag::GetEtag:
        to.etag = from.etag;
        break;
    case Tag::ResourceType:
        to.isCollection = from.isCollection;
        to.isCalendar = from.isCalendar;
        to.isAddressBook = from.isAddressBook;
        break;
    case Tag::DisplayName:
        to.displayName = from.displayName;
        break;
    case Tag::ComponentSet:
        to.components = from.components;
        break;
    case Tag::ReportSet:
        to.offersSyncCollection = from.offersSyncCollection;
        break;
    case Tag::SyncToken:
        to.syncToken = from.syncToken;
        break;
    case Tag::GetCtag:
        to.ctag = from.ctag;
        break;
    case Tag::CalendarData:
        to.calendarData = from.calendarData;
        break;
    case Tag::AddressData:
        to.addressData = from.addressData;
        break;
    case Tag::CurrentUserPrincipal:
        to.currentUserPrincipal = from.currentUserPrincipal;
        break;
    case Tag::CalendarHomeSet:
        to.calendarHomeSet = from.calendarHomeSet;
        break;
    case Tag::AddressBookHomeSet:
        to.addressBookHomeSet = from.addressBookHomeSet;
        break;
    default:
        break;
    }
}

// The checks every body of these protocols passes before any of it is used.
bool refused_token(const QXmlStreamReader& xml, int depth, QString* why)
{
    if (xml.tokenType() == QXmlStreamReader::DTD) {
        *why = QStringLiteral("the XML declares a document type (entities are refused)");
        return true;
    }
    if (xml.tokenType() == QXmlStreamReader::EntityReference) {
        *why = QStringLiteral("the XML refers to an entity");
        return true;
    }
    // Callers pass the depth including an element being opened, so an element one level past the
    // limit is refused before it is pushed.
    if (depth > kDavMaxXmlDepth) {
        *why = QStringLiteral("the XML nests deeper than %1 elements").arg(kDavMaxXmlDepth);
        return true;
    }
    return false;
}

} // namespace

// Property names here take the parser's form: namespace URI, a space, then the local name; groups
// with a non-2xx status never count.
bool DavResource::has(const QString& property) const
{
    for (const DavPropStat& group : propStats) {
        if (is_success(group.status) && group.properties.contains(property))
            return true;
    }
    return false;
}

// For "HTTP/1.1 404 Not Found", simplified() and split give four parts and parts[1] yields 404; a
// missing HTTP/ prefix, a non-numeric code or one outside 100..999 gives 0.
int parse_status_line(const QString& line)
{
    const QStringList parts = line.simplified().split(' ');
    if (parts.size() < 2 || !parts[0].startsWith(QLatin1String("HTTP/")))
        return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok && code >= 100 && code <= 999 ? code : 0;
}

// A path-only href takes the request URL's scheme and host, while an absolute href stays as it is.
QUrl resolve_href(const QUrl& requestUrl, const QString& href)
{
    const QUrl relative(href.trimmed(), QUrl::TolerantMode);
    return requestUrl.resolved(relative);
}

DavMultistatus parse_multistatus(const QByteArray& body, const QUrl& requestUrl, DavError* error)
{
    // Any failure sets a ServerNonsense error and returns an empty result, so callers never see
    // part of a body.
    auto fail = [error](const QString& why) {
        if (error)
            *error = {DavErrorKind::ServerNonsense, why};
        return DavMultistatus{};
    };
    QXmlStreamReader xml(body);
    // response, group, groupValues and groupTags are reset when their elements open and consumed
    // when those elements close.
    QList<Tag> stack;
    QString text;
    DavMultistatus result;
    DavResource response;
    DavPropStat group;
    DavResource groupValues;
    QList<Tag> groupTags;
    bool sawRoot = false;

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        QString why;
        if (refused_token(xml, int(stack.size()) + (token == QXmlStreamReader::StartElement ? 1 : 0), &why))
            return fail(why);
        if (token == QXmlStreamReader::StartElement) {
            const Tag tag = tag_of(xml);
            stack.append(tag);
            // Text is cleared at every start tag, so character data in a text-carrying element
            // before a child element is lost.
            text.clear();
            const qsizetype depth = stack.size();
            if (depth == 1) {
                if (tag != Tag::Multistatus)
                    return fail(QStringLiteral("the answer is <%1>, not a DAV multistatus").arg(xml.name()));
                sawRoot = true;
            } else if (depth == 2 && tag == Tag::Response) {
                response = DavResource{};
            } else if (depth == 3 && tag == Tag::Propstat && stack[1] == Tag::Response) {
                group = DavPropStat{};
                groupValues = DavResource{};
                groupTags.clear();
            } else if (depth == 5 && stack[2] == Tag::Propstat && stack[3] == Tag::Prop) {
                group.properties.append(xml.namespaceUri().toString() + ' ' + xml.name().toString());
                groupTags.append(tag);
            } else if (depth == 6 && stack[3] == Tag::Prop && stack[4] == Tag::ResourceType) {
                groupValues.isCollection |= tag == Tag::Collection;
                groupValues.isCalendar |= tag == Tag::Calendar;
                groupValues.isAddressBook |= tag == Tag::AddressBook;
            } else if (depth == 6 && stack[3] == Tag::Prop && stack[4] == Tag::ComponentSet &&
                       tag == Tag::Comp) {
                // Component names are uppercased and empty ones skipped.
                const QString name = xml.attributes().value(QLatin1String("name")).toString().trimmed();
                if (!name.isEmpty())
                    groupValues.components.append(name.toUpper());
            } else if (depth == 8 && stack[3] == Tag::Prop && stack[4] == Tag::ReportSet &&
                       stack[5] == Tag::SupportedReport && stack[6] == Tag::Report &&
                       tag == Tag::SyncCollection) {
                groupValues.offersSyncCollection = true;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (!stack.isEmpty() && carries_text(stack.last()))
                text += xml.text();
        } else if (token == QXmlStreamReader::EndElement) {
            const Tag tag = stack.last();
            const qsizetype depth = stack.size();
            if (depth == 2 && tag == Tag::Response) {
                // A single response without an href fails the whole body.
                if (response.href.isEmpty())
                    return fail(QStringLiteral("a response without an href"));
                result.responses.append(response);
            } else if (depth == 2 && tag == Tag::SyncToken) {
                result.syncToken = text.trimmed();
            } else if (depth == 3 && stack[1] == Tag::Response) {
                if (tag == Tag::Href)
                    response.href = resolve_href(requestUrl, text);
                else if (tag == Tag::Status)
                    response.status = parse_status_line(text);
                else if (tag == Tag::Propstat) {
                    // Values are applied at the propstat's end tag, so its status may come before
                    // or after prop; failed groups are still appended so their names and status
                    // stay visible.
                    if (is_success(group.status)) {
                        for (Tag property : groupTags)
                            take_property(response, groupValues, property);
                    }
                    response.propStats.append(group);
                }
            } else if (depth == 4 && stack[2] == Tag::Propstat && tag == Tag::Status) {
                group.status = parse_status_line(text);
            } else if (depth == 5 && stack[3] == Tag::Prop) {
                switch (tag) {
                case Tag::GetEtag:
                    groupValues.etag = text.trimmed();
                    break;
                case Tag::DisplayName:
                    // The display name is kept untrimmed, unlike the token-like values.
                    groupValues.displayName = text;
                    break;
                case Tag::SyncToken:
                    groupValues.syncToken = text.trimmed();
                    break;
                case Tag::GetCtag:
                    groupValues.ctag = text.trimmed();
                    break;
                case Tag::CalendarData:
                    // Item bodies are stored as UTF-8 bytes of the decoded text.
                    groupValues.calendarData = text.toUtf8();
                    break;
                case Tag::AddressData:
                    groupValues.addressData = text.toUtf8();
                    break;
                default:
                    break;
                }
            } else if (depth == 6 && stack[3] == Tag::Prop && tag == Tag::Href) {
                const QUrl href = resolve_href(requestUrl, text);
                if (stack[4] == Tag::CurrentUserPrincipal)
                    groupValues.currentUserPrincipal = href;
                else if (stack[4] == Tag::CalendarHomeSet)
                    groupValues.calendarHomeSet.append(href);
                else if (stack[4] == Tag::AddressBookHomeSet)
                    groupValues.addressBookHomeSet.append(href);
            }
            // Text is cleared on the way out too, so a parent's later character data does not pick
            // up the child's text.
            stack.removeLast();
            text.clear();
        }
    }
    // Malformed input is reported with the reader's line number and message.
    if (xml.hasError())
        return fail(
            QStringLiteral("malformed XML at line %1: %2").arg(xml.lineNumber()).arg(xml.errorString()));
    // Reached when parsing ended without any start element having been read.
    if (!sawRoot)
        return fail(QStringLiteral("the answer holds no XML"));
    // On success any earlier error the caller passed in is cleared.
    if (error)
        *error = {};
    return result;
}

// Returns the namespace-and-name of each direct child of a DAV error root; an empty list for a
// refused token, any other root, or malformed XML.
QStringList parse_dav_error_conditions(const QByteArray& body)
{
    QXmlStreamReader xml(body);
    QStringList conditions;
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        QString why;
        if (refused_token(xml, depth + (token == QXmlStreamReader::StartElement ? 1 : 0), &why))
            return {};
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            // The root check happens at its start tag, before any condition is collected.
            if (depth == 1 &&
                (xml.name() != QLatin1String("error") || xml.namespaceUri() != QLatin1String(kDavNs)))
                return {};
            // Only depth-2 children count; elements nested inside a condition are ignored.
            if (depth == 2)
                conditions.append(xml.namespaceUri().toString() + ' ' + xml.name().toString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return xml.hasError() ? QStringList{} : conditions;
}

} // namespace pinvara
