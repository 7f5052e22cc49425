// Page: one note page's name, font, selection and first visible line.
// The text itself lives in a file named after the page (see notebook/PageText).
#pragma once
#include "store/ListNode.h"
#include "store/RegistryObject.h"
#include <string>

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

    // Both take the variable that holds the control's handle. The stored
    // font height is the one at 96 DPI: the control's font is that height
    // scaled to the control's dpi, and a capture takes it back to 96.
    void CaptureView(HWND& editControl, UINT dpi = 96);
    void ApplyView(HWND& control, UINT dpi = 96);
    // The font part of ApplyView: the control gets a font made from the page's.
    void ApplyFont(HWND& control, UINT dpi = 96);

    // Fills a LOGFONTA from the font fields, the height scaled to dpi; a face
    // name too long for lfFaceName is cut to fit.
    void DescribeFont(LOGFONTA& font, UINT dpi = 96) const;
    // The height of a font shown at dpi, as the page stores it.
    static LONG StoredHeight(LONG height, UINT dpi) { return MulDiv(height, 96, static_cast<int>(dpi)); }

    // Save writes only the values that differ from what the key is known to
    // hold, and nothing when none does.
    void Save() override;
    void Load() override;
    // Makes the next Save write every value.
    void ForgetStored() { stored.known = false; }
    // The name of the registry key that this page last wrote or read, or
    // null when it has none yet.
    const char* GetStoredName() const { return stored.known ? stored.name.c_str() : nullptr; }

    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    char* name = nullptr;
    char* faceName = nullptr;
    DWORD selectBegin = 0;
    DWORD selectEnd = 0;
    LONG firstLine = 0;
    LONG fontHeight = -13;
    bool fontHeightRead = false;   // the height came from the page's key
    LONG fontWeight = FW_NORMAL;
    BYTE fontItalic = 0;
    BYTE fontCharSet = DEFAULT_CHARSET;
    // The page's place in the list, kept in its key so that the pages come
    // back in the order the user left them; NoOrder for a key without it.
    static constexpr DWORD NoOrder = 0xFFFFFFFF;
    DWORD order = NoOrder;

private:
    static constexpr int DwordCount = 8;
    // What the page's key holds as far as this page knows: what it last
    // wrote there, or read whole from it.
    struct Stored {
        bool known = false;
        std::string name;
        std::string faceName;
        DWORD values[DwordCount] = {};
    };
    void Describe(DWORD (&values)[DwordCount]) const;
    // The key holds what the page holds now.
    void RememberStored();
    Stored stored;
};

// Turns a link back into the page that implements it.
inline Page* AsPage(ListNode* node) { return static_cast<Page*>(node); }

// A fresh heap copy of text, owned by the caller (free with delete[]).
char* CopyString(const char* text);
// Frees the string that field owns and makes it own a copy of text.
void ReplaceString(char*& field, const char* text);
