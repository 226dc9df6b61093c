#pragma once

#include "sync/dav_client.h"

#include <mutex>

namespace pinvara {

// The client of a worker thread lives on that thread's stack; cancel() on the window's thread
// reaches it through here. A cancel that comes before the client exists is kept and handed to it
// when it arrives, so no request starts after the window asked to stop.
class DavCancelSlot {
public:
    // Hands the client over (nullptr when it goes); false when the work was cancelled already.
    bool attach(DavClient* client)
    {
        const std::lock_guard lock(mutex_);
        client_ = client;
        if (cancelled_ && client)
            client->cancel();
        return !cancelled_;
    }
    void cancel()
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        if (client_)
            client_->cancel();
    }

private:
    std::mutex mutex_;
    DavClient* client_ = nullptr;
    bool cancelled_ = false;
};

} // namespace pinvara
