/*
 * Implements interpolators that are also controllers: each component of the value is a channel
 * with a one-dimensional interpolator of its own. ConvertFrom fills the channels, either by
 * sharing the channels of another controller or by splitting a plain interpolator's keys through
 * SplitFrom and SplitChannels. The second half defines the concrete colour, position, scaling and
 * float types, each with a description for the manager and a context list naming its channels.
 * Channel names tie the parts together, since both ways of converting bind by name.
 */
#include "Math/OrvoInterpolatorMultiplex.h"

#include "Math/OrvoInterpolatorManager.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoInterpolatorMultiplex, OrvoInterpolator)

OrvoInterpolatorMultiplex::OrvoInterpolatorMultiplex() {
    // Assigned in the body because m_bLoop belongs to the controller base, and an initialiser list
    // cannot name a base class's member.
    m_bLoop = false;
}

// The copy keeps the description as well, so that it can be bound and evaluated like the
// original; the channel interpolators are shared.
OrvoInterpolatorMultiplex::OrvoInterpolatorMultiplex(const OrvoInterpolatorMultiplex& o)
    : OrvoInterpolator(o), OrvoInterpolatorController(o) {}

// Each base must be assigned explicitly: the first holds the description, the second the channel
// bindings.
OrvoInterpolatorMultiplex& OrvoInterpolatorMultiplex::operator=(const OrvoInterpolatorMultiplex& o) {
    OrvoInterpolator::operator=(o);
    OrvoInterpolatorController::operator=(o);
    return *this;
}

// The call is virtual, but inside this destructor it cannot reach an override in a more derived
// class, whose part is already gone.
OrvoInterpolatorMultiplex::~OrvoInterpolatorMultiplex() {
    RemoveAllInterpolators();
}

// Walks this object's own list and asks the source for each name. An RGB target filled from an
// RGBA source therefore takes Red, Green and Blue and never asks for Alpha. The channel
// interpolators are shared with the source, not cloned, so a later edit to one shows in both.
void OrvoInterpolatorMultiplex::ConvertFrom(const OrvoInterpolator* source, const float*) {
    if (!source || source == this) return;
    if (!source->IsController()) {
        SplitFrom(source);
        return;
    }
    // The cast is needed only to call GetController; after that the source is just read through
    // GetInterpolator.
    OrvoInterpolatorController* other = const_cast<OrvoInterpolator*>(source)->GetController();
    const OrvoInterpolatorContext* c = GetInterpolatorContextList();
    // The guard counts links as well as parameters and ends the walk if links form a cycle. For
    // Color RGB the steps are three parameters, the link and the end record.
    for (int guard = 0; c && guard < 65536; ++guard) {
        unsigned int kind = c->GetKind();
        if (kind == OrvoInterpolatorContext::KIND_LINK) {
            c = c->m_pLink;
            continue;
        }
        if (kind != OrvoInterpolatorContext::KIND_PARAMETER) break;
        // Copied before binding: rebinding may release the entry that held it.
        OrvoSharedPtr<OrvoInterpolator> handle;
        if (other) handle = other->GetInterpolator(c->m_pName);
        SetInterpolator(c->m_pName, handle);
        // Records of one list lie side by side in an array, so the next one follows directly; only
        // a link jumps elsewhere.
        ++c;
    }
}

void OrvoInterpolatorMultiplex::SplitChannels(const OrvoInterpolator* source, const char* const* names,
                                              int count) {
    OrvoInterpolatorManager* manager = OrvoSingleton<OrvoInterpolatorManager>::GetSingletonPtr();
    // Returning here leaves the present channels as they were.
    if (!source || !manager || !source->GetDescription()) return;
    const int keys = source->GetKeyFrameCount();
    const int sourceFloats = source->GetDataSize() / int(sizeof(float));
    // Floats per channel and key; a source narrower than the channels still gives each
    // channel its value (zero for the channels it lacks).
    int perChannel = source->GetDataSize() / (int(sizeof(float)) * count);
    // With 2 floats per key and 4 channels the division gives 0, raised here to 1. Channels 0 and
    // 1 then get the two floats, and channels 2 and 3 get zero.
    if (perChannel < 1) perChannel = 1;
    OrvoString kind(source->GetDescription()->m_pKindName);
    for (int c = 0; c < count; ++c) {
        // Asks for the source's own kind in one dimension, so the channels keep its way of
        // interpolating.
        OrvoSharedPtr<OrvoInterpolator> channel = manager->CreateInterpolator(kind, 1);
        if (channel.IsNull()) {
            // The empty handle is passed on too, so each name is set in turn, and the other
            // channels are still tried.
            SetInterpolator(names[c], channel);
            continue;
        }
        OrvoInterpolator* target = channel.Get();
        // The keys must exist before they are written. The loop below also checks the target's own
        // count, in case it holds fewer than requested.
        target->SetKeyFrameCount(keys);
        // A source with more floats per key than the channel type holds fills only what fits.
        int k = perChannel;
        int room = target->GetDataSize() / int(sizeof(float));
        if (k > room) k = room;
        for (int i = 0; i < keys && i < target->GetKeyFrameCount(); ++i) {
            const OrvoInterpolatorKeyFrame* from = source->GetKeyFrame(i);
            const float* data = reinterpret_cast<const float*>(from->GetData());
            OrvoInterpolatorKeyFrame* to = target->GetKeyFrame(i);
            float* out = reinterpret_cast<float*>(to->GetData());
            to->SetTime(from->GetTime());
            for (int j = 0; j < k; ++j) {
                // Source floats lie in groups of count, one float per channel. With 12 floats per
                // key and 4 channels, channel 1 takes floats 1, 5 and 9.
                int index = j * count + c;
                out[j] = index < sourceFloats ? data[index] : 0.0f;
            }
        }
        // Bound only after its keys are filled, so the controller receives a finished channel.
        SetInterpolator(names[c], channel);
    }
}

namespace Interpolator {

const char* const g_szAxisChannels[4] = {"X", "Y", "Z", "W"};
// The position in the array is the channel number, and the spelling must match the context lists
// below, because SplitChannels binds by these names. RGB uses the first three.
const char* const g_szColorChannels[4] = {"Red", "Green", "Blue", "Alpha"};

void OrvoInterpolatorColorRGB::SplitFrom(const OrvoInterpolator* source) {
    SplitChannels(source, g_szColorChannels, 3);
}

void OrvoInterpolatorColorRGBA::SplitFrom(const OrvoInterpolator* source) {
    SplitChannels(source, g_szColorChannels, 4);
}

// Builds the record for one float of the value. Index counts from zero for the byte offset but is
// stored one higher in the flags: "Blue" with index 2 gets offset 8 and flags 0x10300, so
// GetChannelIndex returns 3.
#define ORVO_CHANNEL(Name, Index, Usage)                                                                \
    OrvoInterpolatorContext::Member(                                                                    \
        Name, OrvoInterpolatorContext::FLAG_UPDATE | OrvoInterpolatorController::FLAG_INDEX(Index + 1), \
        Usage, 1, &ValueAddress, Index * sizeof(float), OrvoInterpolator::INFINITY_CONSTANT,            \
        OrvoInterpolator::INFINITY_CONSTANT)
// Every list must finish with this link. A walk has no length to go by and stops at the end record
// the link leads to.
#define ORVO_CHANNEL_END OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext)

// The description's values are matched by position, so they must follow the order of its fields.
// Dim * 4 comes to 12 for a three-channel type.
#define ORVO_DEFINE_MULTIPLEX_LEAF(Name, TypeName, KindName, Dim, Usage) \
    ORVO_IMPLEMENT_DYNCREATE(Name, OrvoInterpolatorMultiplex)            \
    OrvoInterpolatorDescription Name::s_Description = {                  \
        3, Dim, 4, Usage, Dim * 4, &Name::class##Name, TypeName, KindName};

// The first string is the key in the manager's map and must be unique there, or the later
// registration replaces the earlier one. The last number is the usage, repeated in the matching
// context list.
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorColorRGB, "color_rgb", "Color RGB", 3, 2)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorColorRGBA, "color_rgba", "Color RGBA", 4, 2)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorPositionXY, "position_xy", "Position XY", 2, 3)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorPositionXYZ, "position_xyz", "Position XYZ", 3, 3)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorScalingXY, "scaling_xy", "Scaling XY", 2, 5)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorScalingXYZ, "scaling_xyz", "Scaling XYZ", 3, 5)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXY, "float_xy", "Float XY", 2, 0)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXYZ, "float_xyz", "Float XYZ", 3, 0)
ORVO_DEFINE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXYZW, "float_xyzw", "Float XYZW", 4, 0)

const OrvoInterpolatorContext OrvoInterpolatorColorRGB::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("Red", 0, 2), ORVO_CHANNEL("Green", 1, 2), ORVO_CHANNEL("Blue", 2, 2), ORVO_CHANNEL_END};
// Alpha comes last, at byte offset 12, so the first three records equal those of the RGB list.
const OrvoInterpolatorContext OrvoInterpolatorColorRGBA::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("Red", 0, 2), ORVO_CHANNEL("Green", 1, 2), ORVO_CHANNEL("Blue", 2, 2),
    ORVO_CHANNEL("Alpha", 3, 2), ORVO_CHANNEL_END};
const OrvoInterpolatorContext OrvoInterpolatorPositionXY::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 3), ORVO_CHANNEL("Y", 1, 3), ORVO_CHANNEL_END};
// Repeats X and Y instead of linking to the XY list, so a change to a shared channel has to be
// made in both.
const OrvoInterpolatorContext OrvoInterpolatorPositionXYZ::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 3), ORVO_CHANNEL("Y", 1, 3), ORVO_CHANNEL("Z", 2, 3), ORVO_CHANNEL_END};
// Differs from the position list only in its usage, 5 instead of 3, the same number as in the
// type's description.
const OrvoInterpolatorContext OrvoInterpolatorScalingXY::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 5), ORVO_CHANNEL("Y", 1, 5), ORVO_CHANNEL_END};
const OrvoInterpolatorContext OrvoInterpolatorScalingXYZ::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 5), ORVO_CHANNEL("Y", 1, 5), ORVO_CHANNEL("Z", 2, 5), ORVO_CHANNEL_END};
const OrvoInterpolatorContext OrvoInterpolatorFloatXY::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 0), ORVO_CHANNEL("Y", 1, 0), ORVO_CHANNEL_END};
const OrvoInterpolatorContext OrvoInterpolatorFloatXYZ::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 0), ORVO_CHANNEL("Y", 1, 0), ORVO_CHANNEL("Z", 2, 0), ORVO_CHANNEL_END};
// The longest list with axis names: W lies at byte offset 12 and has channel index 4.
const OrvoInterpolatorContext OrvoInterpolatorFloatXYZW::s_listInterpolatorContext[] = {
    ORVO_CHANNEL("X", 0, 0), ORVO_CHANNEL("Y", 1, 0), ORVO_CHANNEL("Z", 2, 0), ORVO_CHANNEL("W", 3, 0),
    ORVO_CHANNEL_END};

}  // namespace Interpolator
