#pragma once

// The street-car obstacles of the car map tasks: four car types, each the name of its model
// (also the animation it loops) and the size of its collision box in world units. Built at
// start-up, freed at exit.

#include <cstdint>

#include "Common/OrvoString.h"

inline constexpr int kStreetCarTypeCount = 4;

class CStreetCarType {
public:
    OrvoString Name;
    float Length;  // along the car's forward axis
    float Width;
    float Height;
};

// The collision box of a car in its own frame: x from -width/2 to width/2, y from 0 to the
// height, z from -length/2 to length/2.
class CStreetCarBox {
public:
    float MinX, MinY, MinZ;
    float MaxX, MaxY, MaxZ;
};

extern const CStreetCarType g_StreetCarTypes[kStreetCarTypeCount];

// The car type of a number; null outside 0 to 3.
const CStreetCarType* StreetCar_Type(int type);
CStreetCarBox StreetCar_Box(const CStreetCarType& car);
// The car type a car task creates from a value of the shared random generator (0 to 32767).
inline int StreetCar_PickType(uint32_t random) {
    return int(random % kStreetCarTypeCount);
}
// The seconds a car task waits for its next car, from a random value: 2 to 7.
inline int StreetCar_PickInterval(uint32_t random) {
    return int(random % 6) + 2;
}
