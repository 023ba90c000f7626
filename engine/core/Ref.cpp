// SPDX-License-Identifier: MIT
#include "engine/core/Ref.h"

#include <atomic>
#include <cassert>

namespace engine {

namespace {
// Counts references and deletes an object when its last one is released. Autoreleasing only queues
// the object's pointer in one shared list, and draining later makes one release per entry, so an
// object queued twice loses two references.
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
std::atomic<std::size_t> g_live{0};
}  // namespace

Ref::Ref() { ++g_live; }

Ref::~Ref() { --g_live; }

std::size_t Ref::liveCount() { return g_live.load(); }

void Ref::retain() {
    assert(references_ > 0 && "retain() on an object that was already released");
    ++references_;
}

void Ref::release() {
    assert(references_ > 0 && "release() without a matching reference: the object is already gone");
    if (--references_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) { pool().push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors autorelease more objects; keep going
    // until nothing is pending.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        // Objects queued during the loop go into the emptied pool; pushing into the list being
        // walked could invalidate its iterators.
        batch.swap(pool());
        for (Ref* object : batch) object->release();
    }
}

std::size_t AutoreleasePool::pendingCount() { return pool().size(); }

}  // namespace engine
