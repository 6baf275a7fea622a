#pragma once

// The engine core's one door to the UTF-8 / UTF-16 codec (code page 65001). Invalid input
// becomes U+FFFD. Each call writes at most capacity units when dest is not null and
// answers the number of units the whole conversion needs (no terminator is written).
int OrvoUtf8ToUtf16(const char* src, int length, char16_t* dest, int capacity);
int OrvoUtf16ToUtf8(const char16_t* src, int length, char* dest, int capacity);
