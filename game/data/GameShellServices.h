#pragma once

// What the settings object and the game data object need of the application shell: texts by
// id, the language folder, the edition number, the sound volumes, the GUI's display area and
// the club screen's emblems. The application installs its own services at start-up; until it
// does, the built-in ones answer from the program's own string table and do nothing else, so
// the data objects also work alone (tools, tests).

#include <cstddef>
#include <cstdint>
#include <string>

class CGameShellServices {
public:
    virtual ~CGameShellServices() = default;

    // The narrow text of an id: the language module's, else the program's own; empty when
    // neither has it.
    virtual std::string GetTextA(uint32_t id) const;
    // The same text in UTF-16 (the built-in services convert the narrow one).
    virtual std::u16string GetText(uint32_t id) const;
    // "./Resource/" followed by text 109 (the language id).
    virtual std::string GetLanguageFolder() const;
    // The integer of text 150; 4 selects the cartoon-rendering default of the options.
    virtual int GetEdition() const;
    // Music and effect volumes, levels 0 to 9 (0 switches off).
    virtual void SetBgmVolume(int level);
    virtual void SetSeVolume(int level);
    // The GUI takes the render window's current size as its display area.
    virtual void UpdateDisplayArea();
    // The emblem word of a club of the club screen's list; 0 when none has that id.
    virtual uint32_t GetClubEmblem(int32_t clubId) const;
    // Whether the processor runs above 1900 MHz; the game's effects update only every third
    // frame when it does not. The built-in services know no speed and answer false, as the
    // application does when it cannot read one.
    virtual bool IsFastCpu() const;
};

// The program's own string table: the texts the data objects read when no language module
// gives them.
const char* GameShell_OwnText(uint32_t id);
// Its part for the social screens; null for an id it does not hold.
const char* GameShell_SocialText(uint32_t id);
// Its part for the common shop and the wardrobe; null for an id it does not hold.
const char* GameShell_ItemText(uint32_t id);

// A row of those tables, and the text of an id among rows (the first row with it; null when
// none has it).
struct CShellText {
    uint32_t id;
    const char* text;
};
template <size_t N>
const char* GameShell_FindText(const CShellText (&rows)[N], uint32_t id) {
    for (const CShellText& row : rows)
        if (row.id == id) return row.text;
    return nullptr;
}

CGameShellServices& GameShell();
// Installs services (null restores the built-in ones); returns the ones replaced. The caller
// keeps them alive while they are installed.
CGameShellServices* SetGameShell(CGameShellServices* services);
