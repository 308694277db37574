#pragma once
// Objects handed over with autorelease(); the director drains the pool once per frame.
// Pools nest: a scope can push its own (a test, a loader making many temporaries).
#include <cstddef>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();  // drains, then pops itself
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void add(Ref* object);
    // Releases every object handed over so far; objects autoreleased while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

    // The innermost pool; a process-wide one exists from the first call on.
    static AutoreleasePool& current();

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
