// Fixtures shared by the tests that use the program's registry key and folder.
#pragma once
#include "TestSupport.h"
#include <gtest/gtest.h>
#include <string>

namespace test {

// A clean registry subtree before and after each test, and a scratch folder
// to serve as the program's folder.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ResetRegistry(); }
    void TearDown() override { ResetRegistry(); }

    // The bytes of a page's text file, or "<none>" when there is none.
    std::string PageText(const std::string& page) const { return FileText(folder.File(page + ".txt")); }

    ScratchFolder folder;
};

}
