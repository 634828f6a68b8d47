#include "framework/Afx.h"
#include "tests/unit/framework/TestResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(String, LoadsResourceTextInTheSystemCodePage)
{
    ASSERT_EQ(932u, ::GetACP()) << "the tests run under a Japanese locale";
    CString text("sentinel");
    EXPECT_TRUE(text.LoadString(IDS_TEST_JAPANESE));
    EXPECT_EQ(std::string("\x95\x5c\x8e\xa6\x83\x5c"), static_cast<LPCTSTR>(text));
    EXPECT_EQ(6, text.GetLength()) << "bytes, not characters";
    EXPECT_FALSE(text.IsEmpty());
}

TEST(String, AMissingStringLoadsAsEmpty)
{
    CString text("sentinel");
    EXPECT_FALSE(text.LoadString(IDS_TEST_MISSING));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_STREQ("", static_cast<LPCTSTR>(text));
    EXPECT_TRUE(CString(nullptr).IsEmpty());
}

} // namespace
