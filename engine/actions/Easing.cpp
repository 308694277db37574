/*
 * Computes the easing curves in double precision and returns them as float. Each public function
 * first lets pinned() settle the exact ends, then evaluates a formula, in several cases a shared
 * raw helper. Out curves mostly mirror the In formula, and InOut curves join two half-size copies
 * at t = 0.5. Nothing here keeps state between calls.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;

// The curves are written for the open interval; the ends are pinned here so that rounding in
// pow/sin/cos can never leave an action a hair short of its target.
bool pinned(float t, float& result) {
    if (t == 0.f || t == 1.f) {
        result = t;
        return true;
    }
    return false;
}

// |t|^rate with the sign of t, so that t outside [0, 1] gives no NaN.
double signedPow(double t, double rate) {
    return t < 0.0 ? -std::pow(-t, rate) : std::pow(t, rate);
}

double expIn(double t) {
    return (std::exp2(10.0 * t) - 1.0) / 1023.0;
}

// The quarter-period shift puts the sine at -1 when t = 1, so the raw curve arrives at 1. At t = 0
// it may still be off by up to 2^-10, which pinned() hides.
double elasticInRaw(double t, double period) {
    const double shift = period / 4.0;
    return -std::exp2(10.0 * (t - 1.0)) * std::sin((t - 1.0 - shift) * 2.0 * kPi / period);
}

// Four parabolas of equal steepness. Each offset is the low point of its arc, and neighbouring
// arcs meet at height 1: at t = 2 / d the second gives 0.25 + 0.75 and the third 0.0625 + 0.9375.
double bounceOutRaw(double t) {
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

// Negative until t = s / (s + 1), about 0.63 for s = 1.70158, then climbs to 1; a larger s dips
// deeper.
double backInRaw(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}

}  // namespace

float easeIn(float t, float rate) {
    float r;
    // r is set only when pinned() returns true, so it must not be read after this line.
    if (pinned(t, r)) return r;
    return static_cast<float>(signedPow(t, rate));
}

float easeOut(float t, float rate) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - signedPow(1.0 - t, rate));
}

// At rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
float easeInOut(float t, float rate) {
    float r;
    if (pinned(t, r)) return r;
    const double x = 2.0 * t;
    if (x < 1.0) return static_cast<float>(0.5 * signedPow(x, rate));
    return static_cast<float>(1.0 - 0.5 * signedPow(2.0 - x, rate));
}

float exponentialIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(expIn(t));
}

float exponentialOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - expIn(1.0 - t));
}

float exponentialInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double x = 2.0 * t;
    if (x < 1.0) return static_cast<float>(0.5 * expIn(x));
    return static_cast<float>(1.0 - 0.5 * expIn(2.0 - x));
}

float sineIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - std::cos(t * kPi / 2.0));
}

float sineOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(std::sin(t * kPi / 2.0));
}

float sineInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(0.5 * (1.0 - std::cos(t * kPi)));
}

float elasticIn(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(elasticInRaw(t, period));
}

float elasticOut(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - elasticInRaw(1.0 - t, period));
}

// The period applies to the doubled time x, so 0.3 makes one swing last 0.15 of the whole
// duration.
float elasticInOut(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    const double x = 2.0 * t;
    if (x < 1.0) return static_cast<float>(0.5 * elasticInRaw(x, period));
    return static_cast<float>(1.0 - 0.5 * elasticInRaw(2.0 - x, period));
}

float bounceOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(bounceOutRaw(t));
}

float bounceIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - bounceOutRaw(1.0 - t));
}

// The first half is the In bounce and the second the Out bounce, each scaled to half height; both
// reach 0.5 in the middle.
float bounceInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double x = 2.0 * t;
    if (x < 1.0) return static_cast<float>(0.5 * (1.0 - bounceOutRaw(1.0 - x)));
    return static_cast<float>(0.5 + 0.5 * bounceOutRaw(x - 1.0));
}

float backIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(backInRaw(t, kBackOvershoot));
}

float backOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1.0 - backInRaw(1.0 - t, kBackOvershoot));
}

float backInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    // Halving the curve would halve the dip as well; the larger s, about 2.59, dips to about -0.2,
    // which keeps the halved result near -0.1 as in backIn.
    const double s = kBackOvershoot * 1.525;
    const double x = 2.0 * t;
    if (x < 1.0) return static_cast<float>(0.5 * backInRaw(x, s));
    return static_cast<float>(1.0 - 0.5 * backInRaw(2.0 - x, s));
}

}  // namespace engine::easing
