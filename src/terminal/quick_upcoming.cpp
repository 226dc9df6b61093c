#include "quick_upcoming.h"

#include "agenda/agenda_answer.h"
#include "agenda/agenda_request.h"
#include "core/ini_settings.h"
#include "core/setting_defaults.h"
#include "engine/civil_date.h"
#include "store/plain_connection.h"

#include <sys/stat.h>

#include <ctime>
#include <memory>

namespace pinvara {

namespace {

using agenda::Command;

// Raised for anything the terminal tool must answer instead; nothing has been printed by then.
struct NotSure {};

void require(bool condition)
{
    if (!condition)
        throw NotSure{};
}

CivilDate localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    require(localtime_r(&now, &local) != nullptr);
    return CivilDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Qt reads a key the user's file lacks from these files; a default stands for it only without them.
bool noOtherSettingsFile()
{
    for (const std::string& file : fallback_settings_files()) {
        struct stat info {};
        if (stat(file.c_str(), &info) == 0)
            return false;
    }
    return true;
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
}

bool allDigits(const std::string& text, std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// A whole number as the settings store reads one: spaces around it, an optional sign.
int settingNumber(const IniSettings& ini, const char* key)
{
    const std::optional<std::string> text = ini.value(key);
    require(text.has_value());
    std::string digits = *text;
    const std::size_t first = digits.find_first_not_of(" \t");
    const std::size_t last = digits.find_last_not_of(" \t");
    require(first != std::string::npos);
    digits = digits.substr(first, last - first + 1);
    std::size_t at = digits[0] == '+' || digits[0] == '-' ? 1 : 0;
    require(at < digits.size() && digits.size() - at <= 9 && allDigits(digits, at, digits.size() - at));
    return std::stoi(digits);
}

std::string answer(const std::vector<std::string>& arguments)
{
    // Mistakes and the usage text are said in the user's language, which only the tool reads.
    const auto read = agenda::read_request(arguments);
    const agenda::Request* request = std::get_if<agenda::Request>(&read);
    require(request && (request->command == Command::Agenda || request->command == Command::Month ||
                        request->command == Command::Holidays));
    const auto asked = agenda::read_question(*request, request->date ? CivilDate() : localToday());
    const agenda::Question* question = std::get_if<agenda::Question>(&asked);
    require(question != nullptr);

    const std::string settingsFile = user_settings_file();
    require(!settingsFile.empty());
    const std::optional<IniSettings> ini = IniSettings::read(settingsFile);
    require(ini.has_value());

    std::string userDir = request->userDir;
    if (userDir.empty()) {
        const std::optional<std::string> configured = ini->value("user_dir");
        require(configured && !isBlank(*configured) && isFolder(*configured));
        userDir = *configured;
    }
    require(!userDir.empty());
    const std::string path = userDir + (userDir.back() == '/' ? "" : "/") + "main.pva";
    require(isFile(path));

    std::optional<std::string> passphrase = ini->value("db_key");
    if (!passphrase && noOtherSettingsFile())
        passphrase = kDefaultDatabaseKey; // never set: the program's own default
    const std::optional<std::string> cache = ini->value("db_key_cache");
    require(passphrase && cache);
    const int noticeDays =
        question->command == Command::Agenda ? settingNumber(*ini, "nr_zile_avertizare_sarbatori") : 0;

    std::unique_ptr<plain::Connection> db =
        plain::Connection::open_with_cached_key(path, *passphrase, *cache);
    require(db != nullptr);
    std::optional<std::string> out = agenda::answer(*db, *question, noticeDays, nullptr);
    require(out.has_value());
    return std::move(*out);
}

} // namespace

std::optional<std::string> quick_upcoming_answer(const std::vector<std::string>& arguments)
{
    try {
        return answer(arguments);
    } catch (const NotSure&) {
        return std::nullopt;
    }
}

} // namespace pinvara
