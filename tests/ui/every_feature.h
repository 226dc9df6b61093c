#pragma once

// Every feature the windowed program adds above its main window before the window is made.
#include "ui/editors/contact_editor_feature.h"
#include "ui/editors/options_feature.h"
#include "ui/editors/record_editors_feature.h"
#include "ui/editors/sync_feature.h"
#include "ui/exchange/archive_feature.h"
#include "ui/exchange/contact_exchange_feature.h"
#include "ui/exchange/ics_export_feature.h"
#include "ui/exchange/ics_import_feature.h"
#include "ui/online/online_feature.h"

namespace pinvara::test {

inline void install_every_feature()
{
    install_contact_editor_feature();
    install_online_feature();
    install_record_editors();
    install_options_feature();
    install_contact_exchange_feature();
    install_ics_import_feature();
    install_archive_feature();
    install_ics_export_feature();
    install_sync_feature();
}

} // namespace pinvara::test
