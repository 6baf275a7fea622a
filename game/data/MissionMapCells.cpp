/*
 * Row r, column c, both from 0, is entry r * 7 + c: "C3" is 16.
 */
#include "data/MissionMapCells.h"

const OrvoString g_MissionMapCells[kMissionMapCellCount] = {
    "A1", "B1", "C1", "D1", "E1", "F1", "G1",  //
    "A2", "B2", "C2", "D2", "E2", "F2", "G2",  //
    "A3", "B3", "C3", "D3", "E3", "F3", "G3",  //
    "A4", "B4", "C4", "D4", "E4", "F4", "G4",  //
    "A5", "B5", "C5", "D5", "E5", "F5", "G5",
};
