#pragma once

#include "database.h"

namespace pinvara {

// A unit of work that is undone unless released. Unlike a plain transaction it also nests inside
// one that the caller holds open (the agenda command runs the builders in a transaction it rolls
// back), and on its own it is a transaction of its own.
class Savepoint {
public:
    explicit Savepoint(Database& db) : db_(db) { db_.execute("SAVEPOINT unit_of_work"); }
    ~Savepoint()
    {
        if (open_) {
            try {
                db_.execute("ROLLBACK TO unit_of_work");
                db_.execute("RELEASE unit_of_work");
            } catch (const DatabaseError&) {
            }
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release()
    {
        db_.execute("RELEASE unit_of_work");
        open_ = false;
    }

private:
    Database& db_;
    bool open_ = true;
};

} // namespace pinvara
