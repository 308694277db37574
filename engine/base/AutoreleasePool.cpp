#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

#include "engine/base/Ref.h"

namespace engine {
namespace {
// The stack of live pools; main thread only. Never destroyed: objects may still be released
// while other singletons go away at exit.
std::vector<AutoreleasePool*>& poolStack() {
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
}  // namespace

AutoreleasePool::AutoreleasePool() { poolStack().push_back(this); }

AutoreleasePool::~AutoreleasePool() {
    drain();
    auto& stack = poolStack();
    assert(!stack.empty() && stack.back() == this && "pools must be destroyed in reverse order");
    stack.pop_back();
}

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    std::vector<Ref*> releasing;
    releasing.swap(objects_);
    for (Ref* object : releasing) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // Lives until the process ends, like the other engine singletons.
        static AutoreleasePool* processPool = new AutoreleasePool();
        (void)processPool;
    }
    return *stack.back();
}

}  // namespace engine
