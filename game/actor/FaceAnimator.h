#pragma once

// The player's face: the frame of the face texture follows the body's clip through the
// expression table of SYSTEMINFO (for each clip name, the face frame from each clip time on).
// While fury is full the player shows face frame 8.

#include <cstdint>

#include "Shader/OrvoShader.h"

class CPlayer;

class CFaceAnimator {
public:
    CFaceAnimator(CPlayer* owner, const OrvoShaderPtr& faceShader);

    // The frame of the first expression entry named like the owner's clip, from its last key
    // that starts at or before the clip's time; nothing without such an entry or key.
    void Update();
    // The face shader shows frame n (when it is not on show already).
    void ShowFrame(int32_t n);
    int32_t GetFrame() const { return m_Frame; }

private:
    CPlayer* m_pOwner;
    OrvoShaderPtr m_pShader;
    int32_t m_Frame = 0;
};
