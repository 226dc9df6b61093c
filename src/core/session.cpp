/*
 * Holds the process-wide Session record in a function-local static, built on first call.
 */
#include "session.h"

namespace pinvara {

Session& session()
{
    static Session state;
    return state;
}

} // namespace pinvara
