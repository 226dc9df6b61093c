#include "ui/main/site_commands.h"

#include "ui/main/command_registry.h"
#include "ui/main/command_table.h"
#include "ui/main/mail_link.h"

namespace pinvara {

void register_site_commands(CommandRegistry& commands)
{
    const struct {
        int id;
        const char* page;
    } pages[] = {{cmd::DownloadPvh, "pvh/"}, {cmd::WebPage, ""}, {cmd::VideoTutorial, "get_started.php"}};
    for (const auto& entry : pages)
        commands.add(entry.id, [page = QString::fromLatin1(entry.page)] { open_link(site_page(page)); });
}

} // namespace pinvara
