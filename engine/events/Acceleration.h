#pragma once
// One accelerometer sample: the device's acceleration in units of g (x to the right of the screen,
// y up the screen, z out of it) and the game time in seconds when it was taken.
namespace engine {

struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

}  // namespace engine
