/*
 * Builds the commands that open the program's web pages. Each entry carries a caption key, an icon
 * and a menu slot, and its handler comes from open_page, which opens site_page of the given path.
 */
#include "ui/main/site_commands.h"

#include "ui/main/command_table.h"
#include "ui/main/mail_link.h"

namespace pinvara {

namespace {
CommandHandler open_page(const char* page)
{
    // The path is turned into a QString when the handler is made, so the lambda keeps its own text
    // and not the char pointer.
    return [page = QString::fromLatin1(page)] { open_link(site_page(page)); };
}
} // namespace

QList<Command> site_commands()
{
    return {
        {.id = cmd::DownloadPvh,
         .caption = "mn_download_pvh",
         .icon = "explorer.ico",
         .menu = {Menu::Operations, 160},
         .run = open_page("pvh/")},
        {.id = cmd::VideoTutorial,
         .caption = "mn_help_video_tut",
         .icon = "video.ico",
         .menu = {Menu::Help, 120},
         .run = open_page("get_started.php")},
        {.id = cmd::WebPage,
         .caption = "mn_webpage",
         .icon = "glob.ico",
         .menu = {Menu::Help, 140},
         .run = open_page("")},
    };
}

} // namespace pinvara
