#pragma once

#include <QtGlobal>

namespace pinvara {

// True when the process at the other end of a connected local socket runs as the current user.
// Where the system cannot tell, the socket's own access rights are the check and this returns true.
bool peer_is_current_user(qintptr socketDescriptor);

} // namespace pinvara
