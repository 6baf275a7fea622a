/*
 * Keeps the fixed car sizes and derives collision boxes from them.
 */
#include "data/StreetCarTable.h"

const CStreetCarType g_StreetCarTypes[kStreetCarTypeCount] = {
    {"bg01_iveco", 3.7f, 2.6f, 2.1f},
    {"bg01_che", 3.7f, 2.1f, 1.8f},
    {"bg01_bus", 5.2f, 2.4f, 2.4f},
    {"bg01_santana", 4.0f, 2.1f, 1.8f},
};

const CStreetCarType* StreetCar_Type(int type) {
    return type >= 0 && type < kStreetCarTypeCount ? &g_StreetCarTypes[type] : nullptr;
}

// The bus, 5.2 long and 2.4 wide, spans x -1.2 to 1.2 and z -2.6 to 2.6.
CStreetCarBox StreetCar_Box(const CStreetCarType& car) {
    return {-car.Width * 0.5f, 0.0f, -car.Length * 0.5f, car.Width * 0.5f, car.Height, car.Length * 0.5f};
}
