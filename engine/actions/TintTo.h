#pragma once
// TintTo: changes the target's colour to a colour over a duration. No reverse.
#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
        return create(duration, Color3B{red, green, blue});
    }

    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    bool init(float duration, const Color3B& color);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    Color3B end_;
    Color3B start_;
};

}  // namespace engine
