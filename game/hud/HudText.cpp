/*
 * Fetches user texts and fills their number slots, with an empty string standing in for a text
 * that cannot be had.
 */
#include "hud/HudText.h"

#include "system/GameApp.h"

namespace hudtext {

std::u16string Text(int32_t id) {
    const char16_t* text = GameApp() != nullptr ? GameApp()->GetShownText(id) : nullptr;
    return text != nullptr ? std::u16string(text) : std::u16string();
}

std::u16string FromAscii(const std::string& text) {
    // Widens char by char without decoding, so it suits ASCII only.
    return std::u16string(text.begin(), text.end());
}

std::u16string WithNumbers(const std::u16string& text, const int32_t* numbers, int count) {
    std::u16string out;
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Once the numbers run out, "%d" is copied as it stands; inserted digits are not scanned
        // again.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'd' && used < count) {
            out += FromAscii(std::to_string(numbers[used++]));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::u16string WithNumber(const std::u16string& text, int32_t number) {
    return WithNumbers(text, &number, 1);
}

}  // namespace hudtext
