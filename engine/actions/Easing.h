#pragma once
// Easing curves: pure functions from progress t in [0, 1] to eased progress, for the ease actions
// and for anyone animating by hand. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1.
// The rate, exponential and sine curves rise monotonically; back and elastic overshoot (leave
// [0, 1] on the way), bounce rebounds. "In" starts slowly, "Out" ends slowly, "InOut" does both;
// each Out curve is its In curve played backwards: out(t) = 1 - in(1 - t).
//
// Values of t outside [0, 1] (an ease of an ease) are accepted: the curves continue smoothly where
// they can and never return a NaN for a finite t.
namespace engine::easing {

inline float linear(float t) {
    return t;
}

// Polynomial of a rate (> 0): in = t^rate. Rate 1 is linear.
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

// Exponential, normalised so that the ends are exact: in = (2^(10 t) - 1) / (2^10 - 1).
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// A quarter sine wave.
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// A decaying spring of a period (> 0, in units of the action's duration; 0.3 is a lively default).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

// A ball dropped on the floor: four bounces of decreasing height.
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

// Pulls back (about 10 %) before going, or overshoots before settling.
float backIn(float t);
float backOut(float t);
float backInOut(float t);

}  // namespace engine::easing
