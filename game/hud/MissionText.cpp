/*
 * Numbers names by appending decimal digits; 16 characters hold any int32_t, sign included.
 */
#include "hud/MissionText.h"

#include <cstdio>

OrvoString AppendNumber(const OrvoString& text, int32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", int(number));
    OrvoString out(text);
    out += digits;
    return out;
}
