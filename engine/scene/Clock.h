#pragma once
// The time source of the frame loop. The desktop host uses the steady system clock; tests and the
// headless runner step a manual clock so that every run sees exactly the same frame times.
#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary, fixed start.
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class ManualClock final : public Clock {
public:
    double now() const override { return seconds_; }
    void advance(double seconds) { seconds_ += seconds; }

private:
    double seconds_ = 0.0;
};

}  // namespace engine
