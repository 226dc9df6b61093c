/*
 * Asks the kernel, via SO_PEERCRED, for the user id of the process at the other end of a local
 * socket. It compares that id with this process's effective user id. A failed query counts as a
 * different user.
 */
#include "platform/peer_credentials.h"

#include <sys/socket.h>
#include <unistd.h>

namespace pinvara {

bool peer_is_current_user(qintptr socketDescriptor)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace pinvara
