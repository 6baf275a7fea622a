/*
 * Turns a decoded GIF into a shader that plays its frames. Import decodes the whole file before it
 * touches a manager, then registers the shader, fills one texture per frame through FillFrame and
 * ends with a key track that picks the frame by time. Stem and FrameName give the names the frame
 * textures are registered under, and the stage is handed a name built on the same stem, so the
 * naming in both places has to change together.
 */
#include "gif/OrvoGIFSerializer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolator.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "gif/OrvoGIFDecoder.h"

namespace {

const char* const kSource = ".\\OrvoGIFSerializer";

// Frame textures are filled by the import, never read from a file of their name: every load
// step of theirs reports them loaded and does nothing else.
class OrvoGIFFrameLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource*) override {}
    void unloadImpl(OrvoResource*) override {}
};

// One per loaded library: made when it loads, gone when it is released.
OrvoGIFFrameLoader g_FrameLoader;

// Fills one frame texture with a decoded picture; never copies more than the surface holds.
void FillFrame(OrvoTexture& texture, const OrvoGIFDecoder& gif, const OrvoGIFFrame& frame) {
    // Size, format and mipmap count go in before CreateInternalResources, and the buffer is asked
    // for only after it. A8R8G8B8 lies in little-endian memory as blue, green, red, alpha, which
    // is the decoder's byte order, so the picture needs no swizzling.
    texture.SetWidth(gif.Width());
    texture.SetHeight(gif.Height());
    texture.SetPixelFormat(ORVOPF_A8R8G8B8);
    texture.SetNumMipmaps(0);
    texture.CreateInternalResources();
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture.GetBuffer(0, 0);
    if (buffer.IsNull()) return;
    // The whole picture is copied as one block, so this counts on surface rows of exactly width *
    // 4 bytes: a 10 x 10 frame is 400 bytes.
    const size_t length = std::min<size_t>(buffer->GetSizeInBytes(), frame.bgra.size());
    void* out = buffer->Lock(0, unsigned(length), OrvoBuffer::LOCK_NORMAL);
    if (out) std::memcpy(out, frame.bgra.data(), length);
    buffer->Unlock();
    texture.UpdateContents();
}

}  // namespace

std::string OrvoGIFSerializer::Stem(const std::string& name) {
    // The extension itself is not looked at: "a.jpeg" gives "a.", and a name of exactly four
    // characters gives an empty stem.
    return name.size() < 4 ? std::string() : name.substr(0, name.size() - 4);
}

std::string OrvoGIFSerializer::FrameName(const std::string& stem, unsigned int frame) {
    // Sixteen bytes hold the ten digits of the largest 32-bit number and the terminator. Frame 7
    // becomes "07" and frame 123 stays "123".
    char number[16];
    std::snprintf(number, sizeof number, "%02u", frame);
    return stem + "_" + number + ".gif";
}

bool OrvoGIFSerializer::Import(OrvoShaderSourcePtr& source) {
    if (source.IsNull()) return false;
    const OrvoString& name = source->GetName();
    const OrvoString& group = source->GetGroup();
    OrvoDataStreamPtr stream = source->GetDataStream();
    const uint8_t* data = stream.IsNull() ? nullptr : static_cast<const uint8_t*>(stream->Buffer());
    OrvoGIFDecoder gif;
    // A missing stream or buffer is passed on as null with size 0, so it takes the same reported
    // failure path as data that is no GIF.
    if (!gif.Decode(data, data ? stream->Size() : 0)) {
        const OrvoString message = OrvoString("Load a resource named resource '") + name + "' failed";
        OrvoAssert::ReportDamaged(source->GetSourceFile().c_str(), "it is no picture the GIF reader reads",
                                  "false", message.c_str(), kSource, "OrvoGIFSerializer::Import", 39);
        return false;
    }
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    // A name already taken ends the import here without a report, before a shader or texture has
    // been created or refilled.
    if (!shaders || !textures || shaders->Find(name, group) != 0) return false;
    OrvoShaderPtr shader(shaders->Create(name, group, nullptr, nullptr));
    if (shader.IsNull()) return false;
    shader->SetOrigin(name);
    source->AddShader(shader->GetHandle());

    const std::string stem = Stem(name.c_str());
    const unsigned int frames = unsigned(gif.Frames().size());
    for (unsigned int k = 0; k < frames; ++k) {
        const OrvoString frameName(FrameName(stem, k).c_str());
        // A texture already registered under the frame's name is refilled in place; only a new one
        // gets the source's group and g_FrameLoader. A frame whose texture cannot be made is
        // passed over, yet it still counts in the stage's frame number and in the timing below.
        OrvoTexturePtr texture(textures->Get(frameName, OrvoString()));
        if (texture.IsNull())
            texture = OrvoTexturePtr(textures->Create(frameName, group, &g_FrameLoader, nullptr));
        if (!texture.IsNull()) FillFrame(*texture, gif, gif.Frames()[k]);
    }

    OrvoPass* pass = shader->CreateTechnique()->CreatePass();
    pass->SetLightEnabled(false);
    // The decoder gives uncovered and transparent pixels alpha 0, so they fail this test and leave
    // holes in the picture.
    pass->SetAlphaTesting(ORVOCMPFUNC_GREATER_EQUAL, 255);  // only fully opaque pixels
    OrvoTextureStage* stage = pass->CreateTextureStage();
    stage->SetAnimTextures(OrvoString((stem + "_.gif").c_str()), frames, 0.0f, OrvoTexture::TYPE_2D, 0);
    // Frame k shows from the sum of the earlier frames' times, each at least kMinFrameMs, and
    // the loop returns to frame 0 after the last.
    if (OrvoInterpolatorEntry* entry = stage->SetInterpolator("tex_frame", "step_1d")) {
        OrvoInterpolator* steps = entry->m_pInterpolator.Get();
        // Key times are in seconds. Durations of 0, 100 and 30 ms give frame 0 at 0.0, frame 1 at
        // 0.05, frame 2 at 0.15 and the closing key at 0.2, as the first and last are raised to 50
        // ms.
        float time = 0.0f;
        for (unsigned int k = 0; k < frames && steps; ++k) {
            const float value = float(k);
            steps->AddKeyFrame(time, &value);
            time += float(std::max(gif.Frames()[k].durationMs, kMinFrameMs)) * 0.001f;
        }
        // The closing key gives the last frame its length; without it the track would end at the
        // moment that frame appears.
        const float first = 0.0f;
        if (steps) steps->AddKeyFrame(time, &first);
    }
    shader->EnableUpdate(true);
    return true;
}

unsigned int OrvoGIFSerializer::Export(OrvoShaderSourcePtr&, OrvoDataStreamPtr&) {
    OrvoAssert::Report("false", "not implement", kSource, "OrvoGIFSerializer::Export", 135);
    return 0;
}
