// The mission's clock: the time left of its processes in the match clock's digits.

#include <cstdio>

#include "Object/Orvo2DEntity.h"
#include "match/MatchTasks.h"
#include "match/TrackedNode.h"
#include "modes/MissionMode.h"

namespace {

// Left edges of the three digit pairs. Digit i takes pair i / 2 and an odd digit sits one width
// further right, so digit 3 starts at 400 + 38 = 438.
constexpr float kGroupX[3] = {300.0f, 400.0f, 500.0f};
constexpr float kTop = -20.0f;
constexpr float kDigitWidth = 38.0f, kDigitHeight = 40.0f;

}  // namespace

CMissionClock::~CMissionClock() {
    Hide();
}

bool CMissionClock::IsShown() const {
    return !m_Text.empty();
}

void CMissionClock::Show(OrvoNode* layer, int32_t frames, int32_t fps) {
    // Widened before multiplying, as frames * 100 can exceed 32 bits. At 30 fps, 2725 frames give
    // 9083 hundredths, shown as 01:30.83; a frame count or rate of zero or below shows 00:00.00.
    const int64_t hundredths = fps > 0 && frames > 0 ? int64_t(frames) * 100 / fps : 0;
    const int32_t minutes = int32_t(hundredths / 6000 % 100), seconds = int32_t(hundredths / 100 % 60),
                  rest = int32_t(hundredths % 100);
    const int32_t digits[kDigits] = {minutes / 10, minutes % 10, seconds / 10,
                                     seconds % 10, rest / 10,    rest % 10};
    for (int i = 0; i < kDigits; ++i) {
        // Digits are made once; later calls only move their texture window.
        if (m_pDigits[i] == nullptr && layer != nullptr) {
            CTrackedRect* digit = new CTrackedRect(&m_pDigits[i], OrvoString("MissionClockDigit"));
            const float x = kGroupX[i / 2] + float(i % 2) * kDigitWidth;
            digit->SetXY(x, kTop, x + kDigitWidth, kTop - kDigitHeight);
            digit->SetTexture(OrvoString("combo_0_9.png"));
            layer->AddChild(digit);
        }
        // Without a layer a missing digit is skipped, yet the text is still set and IsShown
        // answers true.
        if (m_pDigits[i] == nullptr) continue;
        float uv[4];
        CClockTask::DigitRect(digits[i], uv);
        m_pDigits[i]->SetUV(uv[0], uv[1], uv[2], uv[3]);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d.%02d", minutes, seconds, rest);
    m_Text = text;
}

void CMissionClock::Hide() {
    // Taken by reference so that the slot itself becomes null and the next Show makes the digit
    // again.
    for (CTrackedRect*& digit : m_pDigits) {
        delete digit;
        digit = nullptr;
    }
    m_Text.clear();
}
