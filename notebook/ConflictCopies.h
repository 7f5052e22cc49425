// The names sync engines give the second text of a file changed on two
// machines at once, so that such a copy of a page file (or of one of its
// earlier texts) is merged into its page instead of lying beside it.
#pragma once
#include <string>

// name is a conflict copy of the file "<stem>.txt":
//   <stem>.sync-conflict-YYYYMMDD-HHMMSS-<7 letters or digits>.txt
//   <stem> (<who>'s conflicted copy YYYY-MM-DD).txt
//   <stem> (conflicted copy YYYY-MM-DD HHMMSS).txt
//   <stem>-<machine>.txt, only for the machine given (an engine that names
//   the copy after the machine it kept it on; any other suffix could be a
//   name the user chose).
// Letter case is ignored, as the file system does.
bool IsConflictCopyOf(const std::string& name, const std::string& stem, const std::string& machine,
                      const char* extension = ".txt");
