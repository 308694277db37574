/*
 * Holds one reference to its object, taken in the raw-pointer constructor or moved from another
 * RefPtr, and given back in reset(). The assignments build a temporary and swap with it, so the
 * new object is held before the old one is released.
 */
#pragma once
// A strong pointer to a Ref: retains on copy and assignment, releases on destruction.
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    // Adds a reference and leaves the creator's alone: a fresh object wrapped here has a count of
    // 2, so its creator must still release or autorelease it.
    RefPtr(T* object) : object_(object) {  // NOLINT: implicit from a raw pointer is the point
        if (object_) object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        // On self-assignment the count goes from 1 to 2 and back, so the object survives.
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        // The field is cleared first because release() may run a destructor that comes back to
        // this pointer.
        if (T* old = std::exchange(object_, nullptr)) old->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(object_, other.object_); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const RefPtr& other) const { return object_ == other.object_; }
    bool operator==(const T* other) const { return object_ == other; }

private:
    T* object_ = nullptr;
};

}  // namespace engine
