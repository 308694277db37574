#pragma once
// TintBy: adds to each colour channel of the target (from -255 to 255, clamped to the channel's
// range on the way) over a duration. Reverse: the opposite change.
#include <cstdint>

#include "engine/actions/ActionInterval.h"
#include "engine/base/Color.h"

namespace engine {

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    template <class T, class... Args>
    friend T* initAutoreleased(T* object, Args&&... args);

    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B start_;
};

}  // namespace engine
