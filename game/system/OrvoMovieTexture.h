#pragma once

// Video files shown as textures of 2D rectangles. A core decodes one file with libavformat and
// libavcodec into a 32-bit target surface of power-of-two size (the frame stretched over it) and
// copies each new frame into an engine texture; a movie node is the rectangle that draws that
// texture and owns its core. While at least one movie plays, a timer thread of this module asks
// every playing core for its next frame every 25 ms, when the frame is due; the main thread
// copies frames into the textures during the scene update. The sound track is not played.
//
// A file that cannot be opened or decoded (a damaged clip, a codec the system lacks) is reported
// through the engine's error reporter and leaves the node an empty rectangle: a movie never ends
// the game.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "Common/OrvoString.h"
#include "Object/Orvo2DEntity.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoTexture.h"

class OrvoMovieTextureCore {
public:
    OrvoMovieTextureCore();
    virtual ~OrvoMovieTextureCore();
    OrvoMovieTextureCore(const OrvoMovieTextureCore&) = delete;
    OrvoMovieTextureCore& operator=(const OrvoMovieTextureCore&) = delete;

    bool Load(const OrvoString& path);
    // From the start; with the loop flag the movie seeks back to 0 at its end.
    void Play(bool loop);
    void Stop();
    // Copies a new frame into the texture; false without a movie, while stopped, and when a
    // movie without loop has just reached its end (it stops, keeping its last frame).
    bool UpdateTexture();
    void Release();

    // The timer thread's request: decodes the next frame into the target surface when it is due.
    void RequestFrame();

    bool IsPlaying() const;
    bool IsLoaded() const;
    // The movie's frames copied into the texture since the last Play.
    uint32_t GetFramesShown() const;
    const OrvoTexturePtr& GetTexture() const { return m_Texture; }
    uint32_t GetMovieWidth() const { return m_nWidth; }
    uint32_t GetMovieHeight() const { return m_nHeight; }
    // The sizes of the target surface and the texture: the powers of two not below the movie's.
    uint32_t GetSurfaceWidth() const { return m_nSurfaceWidth; }
    uint32_t GetSurfaceHeight() const { return m_nSurfaceHeight; }

    // Whether the frame timer runs (while any movie plays).
    static bool IsTimerRunning();

private:
    struct Decoder;

    bool Fail(unsigned line, const char* message);
    void StopLocked(std::unique_lock<std::mutex>& lock);
    void Rewind();
    bool DecodeNextFrame();
    int64_t PlaybackMicroseconds() const;

    bool m_bNewFrame = false;
    OrvoTexturePtr m_Texture;
    std::unique_ptr<Decoder> m_pDecoder;
    std::vector<uint8_t> m_Surface;  // BGRX rows of m_nSurfaceWidth pixels
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint32_t m_nSurfaceWidth = 0;
    uint32_t m_nSurfaceHeight = 0;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    int64_t m_nDuration = 0;     // microseconds; 0 when the file does not tell
    int64_t m_nStreamTime = 0;   // microseconds of the last frame put on the surface
    bool m_bEnded = false;       // the decoder has given its last frame
    bool m_bFreshFrame = false;  // the surface holds a frame the texture has not had yet
    uint32_t m_nFramesShown = 0;
    int64_t m_nStartedAt = 0;  // the clock's microseconds at the start of play
    mutable std::mutex m_Lock;
    bool m_bOwnsTexture = true;
};

// A run-time class of the engine ("OrvoMovieNode", based on Orvo2DRect), registered when the
// program loads: created by name it is a node without movie and without core; its copy is an
// empty rectangle of the source's name and size that never deletes itself and has no core.
class OrvoMovieNode : public Orvo2DRect {
    ORVO_DECLARE_DYNCREATE(OrvoMovieNode)

public:
    // An empty node without core.
    OrvoMovieNode();
    OrvoMovieNode(const OrvoString& path, bool loop, bool autoDelete);
    ~OrvoMovieNode() override;
    OrvoMovieNode(const OrvoMovieNode&) = delete;
    OrvoMovieNode& operator=(const OrvoMovieNode&) = delete;

    // Deletes the node once its movie has ended when it was made to.
    int Update(float time, bool originOnly, bool descend) override;
    void Play(bool loop);
    bool IsPlaying() const;
    bool IsLoaded() const;
    OrvoMovieTextureCore* GetCore() const { return m_pCore.get(); }

private:
    bool m_bAutoDelete = false;
    std::unique_ptr<OrvoMovieTextureCore> m_pCore;
    OrvoShaderPtr m_Shader;
};
