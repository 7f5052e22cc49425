// The copies of the program that use the one settings key: each run notes
// its program file under "copies" when it ends, with the other settings, so
// that removing one copy's settings can tell whether another copy uses them.
#pragma once

// Notes the program file that runs now (its full path) as a user of the settings.
void RecordThisCopy();

// Takes the note of the program file that runs now away again.
void ForgetThisCopy();

// True when a program file other than the one in programFolder has noted
// itself and is still there, or runs now (or what runs cannot be told): the
// settings must stay.
bool AnotherCopyUsesSettings(const char* programFolder);

// True when the quirpad that runs is the one in programFolder, or when the
// program file of the one that runs cannot be told.
bool ThisFoldersCopyMayRun(const char* programFolder);
