// Who is writing: the machine and the copy of the program that runs now. A
// pages folder may be shared by a sync engine between machines and, on one
// machine, by several copies of the program; what one of them writes there
// carries these names so that no other takes it for its own.
#pragma once
#include <string>

// The computer's name (NetBIOS letters, digits and hyphens, so it is safe in
// a file name), "PC" when the system cannot say.
std::string ThisMachineName();

// This copy on this machine: the machine's name, a hyphen and eight
// hexadecimal digits of the program file's full path (case folded), so the
// same program file on the same machine always has the same name.
std::string ThisCopyName();
