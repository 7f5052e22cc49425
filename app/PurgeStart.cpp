// The purge as a start of the program: the refusal, the question and the telling.
#include "app/PurgeStart.h"
#include "app/AppState.h"
#include "app/Messages.h"
#include "notebook/Purge.h"
#include "store/AnsiText.h"
#include "store/CopyRecord.h"
#include "res/resource.h"
#include <string>
#include <vector>

namespace {
std::wstring Lines(const std::vector<std::string>& paths)
{
    std::wstring lines;
    for (const std::string& path : paths)
        lines += L"\n" + AnsiToWide(path.c_str());
    return lines;
}

void Tell(bool byHand, const std::wstring& text, UINT icon)
{
    if (byHand) {
        MessageBoxW(nullptr, text.c_str(), InterfaceText(IDS_PURGE_CAPTION, 80).c_str(),
                    MB_OK | icon | MB_SETFOREGROUND);
        return;
    }
    // The uninstaller reads what stays from here, in the system's code page.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE)
        return;
    std::string bytes(text.size() * 2 + 1, '\0');
    int length = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0],
                                     static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(length > 0 ? length : 0);
    bytes += "\r\n";
    DWORD written = 0;
    WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::wstring OutcomeText(const PurgeOutcome& outcome)
{
    switch (outcome.exitCode) {
    case PurgeIncomplete:
        return InterfaceText(IDS_PURGE_NOT_DELETED) + L"\n" + Lines(outcome.notDeleted);
    case PurgeFilesKept: return InterfaceText(IDS_PURGE_KEPT) + L"\n" + Lines(outcome.kept);
    case PurgeSettingsKept: return InterfaceText(IDS_PURGE_SETTINGS_KEPT);
    default: return InterfaceText(IDS_PURGE_DONE);
    }
}
}

int RunPurge(const char* programFolder, bool fromUninstaller)
{
    // The texts in the language the pad speaks.
    gAppState = new AppState;
    const bool byHand = !fromUninstaller;
    int exitCode = PurgeRefused;
    // While this folder's pad runs, its text would come back at its next
    // save, and what it shows would be lost with the files.
    if (ThisFoldersCopyMayRun(programFolder)) {
        Tell(byHand, InterfaceText(IDS_PURGE_REFUSED), MB_ICONWARNING);
    } else {
        std::wstring question = InterfaceText(IDS_PURGE_ASK, 600);
        std::vector<std::string> folders = PurgeFolders(programFolder);
        if (byHand && MessageBoxW(nullptr, (question + L"\n" + Lines(folders)).c_str(),
                                  InterfaceText(IDS_PURGE_CAPTION, 80).c_str(),
                                  MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND) != IDYES) {
            exitCode = PurgeCancelled;
        } else {
            PurgeOutcome outcome = PurgeCopy(programFolder);
            exitCode = outcome.exitCode;
            if (byHand || exitCode == PurgeIncomplete || exitCode == PurgeFilesKept)
                Tell(byHand, OutcomeText(outcome), exitCode == PurgeDone ? MB_ICONINFORMATION : MB_ICONWARNING);
        }
    }
    gAppState->ReleaseLanguageModule();
    delete gAppState;
    gAppState = nullptr;
    return exitCode;
}
