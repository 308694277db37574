#pragma once
// Intrusive reference counting. An object starts with one reference owned by its creator;
// `create(...)` functions hand that reference to the autorelease pool, which drops it at the end
// of the frame unless someone retained the object (a parent node, a field's setter, a RefPtr).
#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool; returns this for chaining.
    Ref* autorelease();
    uint32_t getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    uint32_t referenceCount_ = 1;
};

// Two-phase construction shared by every `create(...)`: run `init(args...)` on a new object, then
// autorelease it. Returns nullptr (and frees the object) when init fails. Classes whose constructor
// is protected pass `new T()` from their own create(); the others may use createAutoreleased<T>().
template <class T, class... Args>
T* initAutoreleased(T* object, Args&&... args) {
    if (!object->init(static_cast<Args&&>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// The same with a set-up of the caller's choosing (one of several init functions, then fields):
// `setUp(object)` returns false to discard the object.
template <class T, class SetUp>
T* initAutoreleasedWith(T* object, SetUp&& setUp) {
    if (!setUp(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    return initAutoreleased(new T(), static_cast<Args&&>(args)...);
}

}  // namespace engine
