#pragma once

// Reading high-level program sources for what the headless device keeps of them: the constants
// they declare, and the syntax names a device of given program versions claims.

#include <string>
#include <utility>
#include <vector>

// A constant a program declares: its name and the first register it takes.
struct OrvoHeadlessConstant {
    std::string name;
    unsigned int registerIndex = 0;
    unsigned int registerCount = 1;
};

// Reads the top-level constant declarations of a high-level source (uniforms, with or without
// an explicit "register(cN)"), in order; functions, structures, samplers and textures are
// skipped. Registers without an explicit index follow the highest one taken so far.
std::vector<OrvoHeadlessConstant> OrvoHeadlessScanConstants(const char* source, size_t length);

// The syntax names a device of these program versions (major << 8 | minor) runs.
std::vector<std::string> OrvoHeadlessSupportedSyntaxes(unsigned int vertexVersion, unsigned int pixelVersion);
