#pragma once

// A vertical, single-select list of items that know their size and draw themselves, kept
// sorted on request, with a vertical and a horizontal scroll bar ("__auto_vscrollbar__",
// "__auto_hscrollbar__") shown only when the items do not fit. The area the items are shown in
// is the widget set's (GetListRenderArea). Events fire in the namespace "Listbox".

#include <cstdint>

#include "OrvoGUIColor.h"
#include "widgets/OrvoGUIScrollbar.h"

namespace ORVOGUI {

class CFont;
class CImage;
class CImageSet;
class CListbox;

class ORVOGUI_EXPORT CListboxItem {
public:
    ORVO_HEAP_OPERATORS
    CListboxItem(const CString& text, std::uint32_t id, void* data, bool autoDelete);
    virtual ~CListboxItem();

    virtual CSize GetPixelSize() const = 0;
    virtual void Draw(CRenderCache& cache, const CRect& target, float z, float alpha,
                      const CRect* clipper) const = 0;
    virtual void DrawImmediate(const CVector2& position, float z, float alpha,
                               const CRect& clipper) const = 0;
    // Texts compared by code point values.
    virtual bool operator<(const CListboxItem& other) const { return m_strText < other.m_strText; }
    virtual bool operator>(const CListboxItem& other) const { return m_strText > other.m_strText; }
    virtual CFont* GetFont() const = 0;
    // An image set or font is about to go: the item lets go of what it keeps of them.
    virtual void ForgetResources(const CImageSet* imageSet, const CFont* font);

    const CString& GetText() const { return m_strText; }
    virtual void SetText(const CString& text) { m_strText = text; }
    std::uint32_t GetID() const { return m_nID; }
    void* GetUserData() const { return m_pData; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool selected) { m_bSelected = selected; }
    bool IsAutoDeleted() const { return m_bAutoDelete; }
    const CWindow* GetOwnerWindow() const { return m_pOwner; }
    void SetOwnerWindow(const CWindow* owner) { m_pOwner = owner; }
    void SetSelectionColours(const CColorRect& colours) { m_SelectColours = colours; }
    const CColorRect& GetSelectionColours() const { return m_SelectColours; }
    void SetSelectionBrushImage(const CImage* image) { m_pSelectBrush = image; }
    const CImage* GetSelectionBrushImage() const { return m_pSelectBrush; }

protected:
    CColorRect ModulatedSelectionColours(float alpha) const;

    CString m_strText;
    std::uint32_t m_nID;
    void* m_pData;
    bool m_bSelected = false;
    bool m_bAutoDelete;
    const CWindow* m_pOwner = nullptr;
    CColorRect m_SelectColours;
    const CImage* m_pSelectBrush = nullptr;
};

class ORVOGUI_EXPORT CListboxTextItem : public CListboxItem {
public:
    CListboxTextItem(const CString& text, std::uint32_t id = 0, void* data = nullptr, bool disabled = false,
                     bool autoDelete = true);

    CSize GetPixelSize() const override;
    void Draw(CRenderCache& cache, const CRect& target, float z, float alpha,
              const CRect* clipper) const override;
    void DrawImmediate(const CVector2& position, float z, float alpha, const CRect& clipper) const override;
    CFont* GetFont() const override;
    void SetText(const CString& text) override;
    void ForgetResources(const CImageSet* imageSet, const CFont* font) override;

    void SetFont(CFont* font) { m_pFont = font; }
    void SetTextColors(const CColor& tl, const CColor& tr, const CColor& bl, const CColor& br);
    void SetSelectedTextColors(const CColor& tl, const CColor& tr, const CColor& bl, const CColor& br);
    void SetUseSelectedTextColors(bool use) { m_bUseSelectedColours = use; }
    void SetTextFormat(std::uint32_t format) { m_nFormat = format; }
    std::uint32_t GetTextFormat() const { return m_nFormat; }

private:
    // Distance from a line's top at which the font draws, scaled.
    float FontDifference(const CFont& font) const;

    bool m_bUseSelectedColours = false;
    CColorRect m_TextColours;
    CColorRect m_SelectedTextColours;
    CFont* m_pFont = nullptr;
    std::uint32_t m_nFormat = 0;
};

class ORVOGUI_EXPORT CListbox : public CWindow {
public:
    CListbox(const CString& type, const CString& name);
    ~CListbox() override;

    virtual CRect GetListRenderArea() const = 0;
    virtual void OnListContentsChanged(CWindowEventArgs& e);
    virtual void OnSelectionChanged(CWindowEventArgs& e);
    virtual void OnSortModeChanged(CWindowEventArgs& e);
    virtual void OnMultiselectModeChanged(CWindowEventArgs& e);
    virtual void OnVertScrollbarModeChanged(CWindowEventArgs& e);
    virtual void OnHorzScrollbarModeChanged(CWindowEventArgs& e);

    void Initialise() override;
    void OnSized(CWindowEventArgs& e) override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void OnMouseWheel(CMouseEventArgs& e) override;
    void OnMouseButtonDown(CMouseEventArgs& e) override;
    bool TestClassName(const CString& className) const override;
    void ForgetResources(const CImageSet* imageSet, const CFont* font) override;

    void AddItem(CListboxItem* item);
    void SetItemText(CListboxItem* item, const CString& text);
    void ResetList();
    void SetSortingEnabled(bool enabled, bool ascending = true);
    bool IsSortEnabled() const { return m_bSorted; }
    bool IsSortAscending() const { return m_bAscending; }
    void SortList();
    std::size_t GetItemCount() const { return m_Items.size(); }
    CListboxItem* GetListboxItemFromIndex(std::size_t index) const;
    std::size_t GetItemIndex(const CListboxItem* item) const;
    bool IsItemSelected(std::size_t index) const;
    std::size_t GetSelectedCount() const;
    CListboxItem* GetFirstSelectedItem() const { return GetNextSelected(nullptr); }
    CListboxItem* GetNextSelected(const CListboxItem* start) const;
    CListboxItem* FindItemWithText(const CString& text, const CListboxItem* start) const;
    void SetItemSelectState(std::size_t index, bool state);
    void SetItemSelectState(CListboxItem* item, bool state);
    void ClearAllSelections();
    void EnsureItemIsVisible(std::size_t index);
    void EnsureItemIsVisible(const CListboxItem* item);
    CListboxItem* GetItemAtPoint(const CVector2& point) const;
    float GetTotalItemsHeight() const;
    float GetWidestItemWidth() const;
    void ConfigureScrollbars();
    CScrollbar* GetVertScrollbar() const;
    CScrollbar* GetHorzScrollbar() const;

protected:
    bool ClearAllSelections_impl();
    bool HandleScrollChange(const CEventArgs& e);
    void Fire(const char* name, CWindowEventArgs& e);
    // The first index after start (0 when start is null).
    std::size_t IndexAfter(const CListboxItem* start) const;
    // Draws every item into the render cache, clipped to the list area (the widget set's
    // drawing of the items).
    void CacheListItems();

    bool m_bSorted = false;
    bool m_bAscending = true;
    CVector<CListboxItem*> m_Items;
};

// The widget set's list box: items shown in "ItemRenderingArea" of its look (or the whole
// window without one); with the arm flag set, moving the mouse over the list selects the item
// under it.
class ORVOGUI_EXPORT COrvoListbox : public CListbox {
public:
    COrvoListbox(const CString& type, const CString& name) : CListbox(type, name) {}
    void Initialise() override;
    CRect GetListRenderArea() const override;
    void PopulateRenderCache() override;
    void OnMouseMove(CMouseEventArgs& e) override;
    void SetArmEnabled(bool enabled) { m_bArmEnabled = enabled; }
    bool IsArmEnabled() const { return m_bArmEnabled; }

private:
    bool m_bArmEnabled = false;
};

// The list box ordered from the list box's rectangle: the shared geometry of the widget set's
// list and drop list.
ORVOGUI_EXPORT CRect ListRenderAreaOf(const CListbox& list);

}  // namespace ORVOGUI
