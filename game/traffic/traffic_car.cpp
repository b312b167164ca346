#include "game/traffic/traffic_car.h"

namespace oto {

int TrafficCar::choose(int n) {
    // xorshift32: small, fast and the same on every machine, so a seed gives the same traffic.
    uint32_t x = rng ? rng : 0x9E3779B9u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return n > 0 ? int(x % uint32_t(n)) : 0;
}

}  // namespace oto
