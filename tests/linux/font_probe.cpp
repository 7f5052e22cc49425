// Says which fonts the Wine prefix it runs in gives the program: whether the
// face chosen for "Courier New" (the pages' font) is fixed-pitch, and whether
// Marlett (the caption buttons' glyphs) is installed. Exit code 0 when both hold.
#include <windows.h>
#include <cstdio>
#include <cstring>

namespace {
int CALLBACK CountFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    ++*reinterpret_cast<int*>(found);
    return 1;
}

bool Installed(HDC dc, const char* face)
{
    LOGFONTA wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    int found = 0;
    EnumFontFamiliesExA(dc, &wanted, CountFace, reinterpret_cast<LPARAM>(&found), 0);
    return found > 0;
}

// A font asked for as the program asks for the pages' font: the face name
// with no pitch, so Wine's choice decides.
bool FixedPitch(HDC dc, const char* face)
{
    LOGFONTA wanted = {};
    wanted.lfHeight = -13;
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    HFONT font = CreateFontIndirectA(&wanted);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    INT narrow = 0, wide = 0;
    GetCharWidth32A(dc, 'i', 'i', &narrow);
    GetCharWidth32A(dc, 'W', 'W', &wide);
    char chosen[LF_FACESIZE] = "";
    GetTextFaceA(dc, ARRAYSIZE(chosen), chosen);
    SelectObject(dc, old);
    DeleteObject(font);
    // The pitch bit set means a variable pitch.
    bool fixed = !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) && narrow == wide;
    printf("\"%s\": face \"%s\", width of i %d, of W %d: %s\n", face, chosen, narrow, wide,
           fixed ? "fixed-pitch" : "proportional");
    return fixed;
}
}

int main()
{
    HDC dc = GetDC(nullptr);
    bool courier = FixedPitch(dc, "Courier New");
    bool marlett = Installed(dc, "Marlett");
    printf("Marlett: %s\n", marlett ? "installed" : "not installed");
    ReleaseDC(nullptr, dc);
    return courier && marlett ? 0 : 1;
}
