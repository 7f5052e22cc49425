// Page: one note page's name, font, selection and first visible line.
// The text itself lives in a file named after the page (see notebook/PageText).
#pragma once
#include "store/ListNode.h"
#include "store/RegistryObject.h"

class Page final : public RegistryObject, public ListNode {
public:
    Page();
    Page(const Page& source);
    Page& operator=(const Page&) = delete;
    ~Page();

    ListNode* Next() override { return next; }
    ListNode* Prev() override { return prev; }
    void SetNext(ListNode* node) override { next = node; }
    void SetPrev(ListNode* node) override { prev = node; }

    void SetName(const char* text);
    const char* GetName() const { return name; }
    void SetFaceName(const char* text);
    const char* GetFaceName() const { return faceName; }

    // Both take the variable that holds the control's handle.
    void CaptureView(HWND& editControl);
    void ApplyView(HWND& control);
    // The font part of ApplyView: the control gets a font made from the page's.
    void ApplyFont(HWND& control);

    // Fills a LOGFONTA from the font fields; a face name too long for
    // lfFaceName is cut to fit.
    void DescribeFont(LOGFONTA& font) const;

    void Save() override;
    void Load() override;

    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    char* name = nullptr;
    char* faceName = nullptr;
    DWORD selectBegin = 0;
    DWORD selectEnd = 0;
    LONG firstLine = 0;
    LONG fontHeight = -13;
    LONG fontWeight = FW_NORMAL;
    BYTE fontItalic = 0;
    BYTE fontCharSet = DEFAULT_CHARSET;
};

// Turns a link back into the page that implements it.
inline Page* AsPage(ListNode* node) { return static_cast<Page*>(node); }

// A fresh heap copy of text, owned by the caller (free with delete[]).
char* CopyString(const char* text);
// Frees the string that field owns and makes it own a copy of text.
void ReplaceString(char*& field, const char* text);
