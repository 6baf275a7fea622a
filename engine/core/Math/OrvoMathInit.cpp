// The math module's load-time steps: the interpolator classes and the matrix stack's default
// item, added at their places in the core's initialisation order (Common/OrvoCoreInit.h).

#include "Common/OrvoCoreInit.h"
#include "Common/OrvoObject.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "Math/OrvoStack.h"

namespace {

// Both arguments are bare class names; the macro applies ORVO_RUNTIME_CLASS to each, so callers
// pass the class and its direct base, not class descriptors.
#define ORVO_REGISTER(cls, base) ORVO_AFX_CLASSINIT(ORVO_RUNTIME_CLASS(cls), ORVO_RUNTIME_CLASS(base))

void RegisterInterpolatorBases() {
    // OrvoInterpolatorCubic is the base named by the Hermite and Bezier classes in
    // RegisterKeyedInterpolators, so a new cubic type should name it instead of OrvoInterpolator.
    ORVO_REGISTER(OrvoInterpolator, OrvoObject);
    ORVO_REGISTER(OrvoInterpolatorCubic, OrvoInterpolator);
}

// The channel lists of the multiplex interpolators are constant tables; only their classes
// are registered here.
void RegisterMultiplexInterpolators() {
    using namespace Interpolator;
    ORVO_REGISTER(OrvoInterpolatorColorRGB, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorColorRGBA, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorPositionXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorPositionXYZ, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorScalingXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorScalingXYZ, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorFloatXY, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorFloatXYZ, OrvoInterpolatorMultiplex);
}

// Registers the keyed types, from step and linear up to the cubic families, in one to four
// dimensions. A new type belongs in the list whose base it shares.
void RegisterKeyedInterpolators() {
    using namespace Interpolator;
    ORVO_REGISTER(OrvoInterpolatorFloatXYZW, OrvoInterpolatorMultiplex);
    ORVO_REGISTER(OrvoInterpolatorStep1D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep2D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep3D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorStep4D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear1D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear2D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear3D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorLinear4D, OrvoInterpolator);
    ORVO_REGISTER(OrvoInterpolatorHermite1D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite2D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite3D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorHermite4D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier1D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier2D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier3D, OrvoInterpolatorCubic);
    ORVO_REGISTER(OrvoInterpolatorBezier4D, OrvoInterpolatorCubic);
    // The multiplex base itself. OrvoInterpolatorFloatXYZW already names it as base at the top of
    // this function, so the sequence here is not base first.
    ORVO_REGISTER(OrvoInterpolatorMultiplex, OrvoInterpolator);
}

// Touches the default item of the OrvoMat4A16 stack and of no other stack type. Code that reads
// this default before the step has run does not get the identity from here.
void SetMatrixDefaults() {
    // mat4_zero and mat4_identity are constant data; the stack's default item copies the
    // identity bit for bit.
    OrvoStack<OrvoMat4A16>::ms_Default = mat4_identity;
}

// These four objects are what connects the functions above to the core: no code here calls the
// functions directly, their addresses are just handed over. The ORVOINIT_ constant names the place
// of a step, so reordering means changing constants, not moving definitions. If the module is
// linked as a static library, the linker has to keep this object file, or the constructors do not
// run.
const OrvoCoreInitStep kInterpolatorBases(ORVOINIT_INTERPOLATORBASES, &RegisterInterpolatorBases);
const OrvoCoreInitStep kMultiplexInterpolators(ORVOINIT_MULTIPLEXINTERPOLATORS,
                                               &RegisterMultiplexInterpolators);
const OrvoCoreInitStep kKeyedInterpolators(ORVOINIT_KEYEDINTERPOLATORS, &RegisterKeyedInterpolators);
const OrvoCoreInitStep kMatrixDefaults(ORVOINIT_MATRIXDEFAULTS, &SetMatrixDefaults);

}  // namespace
