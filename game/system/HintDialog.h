#pragma once

// The hint that the program's fatal assertion handler shows before the program ends: a fixed
// hint for the player (texts 30 and 31), a link to an error-help page (text 33, configuration),
// a "Detail" button (text 32) and the assertion text in a details area that the button shows
// and hides. Dialog resource 217, caption "Hint", 211 x 182 dialog units.
//
// Without native dialogs the dialog is a model of its controls and messages
// (initialisation 272, command 273 from the button 1005, close 16) with its layout in pixels,
// shown as the display's modal box with three buttons: "Detail" toggles the details in the
// box's text, the link (its address) opens the error-help page in the browser (a web address
// only), and the close ends it. Show also hands the whole hint to the report path, so that a run
// without a display has it in its output; it never waits without a display.

#include <cstdint>
#include <string>
#include <vector>

class CHintDialog {
public:
    static constexpr int32_t kResource = 217;
    static constexpr int32_t kTitle = 201, kContext = 203, kLink = 205, kButton = 1005, kDetails = 206;
    static constexpr uint32_t kInitDialog = 272, kCommand = 273, kClose = 16;
    // The details area's share of the window's height.
    static constexpr int32_t kCollapse = 148;

    struct CControl {
        int32_t m_Id;
        int32_t m_Rect[4];  // x, y, width, height in dialog units
        std::u16string m_Text;
        bool m_bVisible;
    };

    // The window's full height in pixels (the dialog's 182 units at the system's scale).
    explicit CHintDialog(int32_t fullHeight = 297);

    void SetDetails(const std::u16string& text) { m_strDetails = text; }
    // A message to the dialog: true when handled; `result` is the dialog's end code (217) once
    // a close ends it.
    bool HandleMessage(uint32_t message, int32_t control, int32_t& result);
    // Initialisation, the hint on the report path, then the box until it is closed; 217.
    int32_t Show();

    // The box as it stands: its text (the title, the hint, the link and, while expanded, the
    // details) and its buttons in order: the detail button, the link's (only when there is a
    // link) and OK; ChoiceOf tells which a button of the box is.
    enum EChoice { CHOICE_DETAIL = 0, CHOICE_LINK = 1, CHOICE_CLOSE = 2 };
    std::string BoxText() const;
    std::vector<std::string> BoxButtons() const;
    int32_t ChoiceOf(int32_t button) const;
    // A button of the box chosen (any other answer, as a box that could not be shown gives, is
    // the close): true when the link's address is to be opened.
    bool Choose(int32_t choice);

    bool IsExpanded() const { return m_bExpanded; }
    bool IsEnded() const { return m_bEnded; }
    int32_t GetHeight() const { return m_Height; }
    const CControl& Control(int32_t id) const;
    const std::u16string& GetLinkAddress() const { return m_strLink; }

private:
    void Relayout();

    std::u16string m_strDetails;
    std::u16string m_strLink;
    CControl m_Controls[5];
    int32_t m_FullHeight;
    int32_t m_Height;
    bool m_bExpanded = false;
    bool m_bEnded = false;
};
