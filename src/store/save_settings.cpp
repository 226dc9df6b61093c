/*
 * Saves the settings record before the password. Only a DatabaseError from the password step is
 * caught, and it is logged and returns false.
 */
#include "save_settings.h"

#include "connection.h"
#include "user_password.h"

#include "core/log.h"
#include "core/settings.h"

#include <QElapsedTimer>

namespace pinvara {

bool save_settings()
{
    QElapsedTimer timer;
    timer.start();
    save_settings_record();
    bool saved = true;
    try {
        save_user_password(open_database());
    } catch (const DatabaseError& e) {
        log(log_line(QString("Eroare la salvarea parolei: ") + e.what()));
        saved = false;
    }
    log_timed("Salvat setari", timer.elapsed());
    return saved;
}

} // namespace pinvara
