// SPDX-License-Identifier: MIT
#pragma once
// Intrusive reference counting with deferred release.
//
// A new object starts with one reference owned by its creator. `autorelease()` hands that
// reference to the frame's release pool, which drops it at the end of the frame
// (`AutoreleasePool::drain()`, called by the director). Factories return autoreleased objects:
// whoever keeps one must `retain()` it (a parent does so in addChild).

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; the object is deleted when none is left.
    void release();
    // Drops one reference at the end of the current frame instead of now.
    Ref* autorelease();
    int getReferenceCount() const { return references_; }
    // Objects constructed and not yet destroyed, for leak checks over long runs.
    static std::size_t liveCount();

protected:
    Ref();

private:
    int references_ = 1;
};

class AutoreleasePool {
public:
    static void add(Ref* object);
    // Releases every object added since the last drain (objects added while draining too).
    static void drain();
    static std::size_t pendingCount();
};

// Owning handle: retains on copy/assign, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : p_(o.p_) {
        if (p_) p_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    T* p_ = nullptr;
};

// Helper for factories: allocate, run init(args...), autorelease; nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
