#include "zantry/notice/NoticeShare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NoticeShareTest, WholeLinesAsFarAsTheyFitThenHowManyMore)
{
    const std::vector<std::string> problems = {std::string(100, 'a'), std::string(100, 'b'), std::string(100, 'c')};
    const std::string all = problems[0] + "\n" + problems[1] + "\n" + problems[2] + "\n";
    EXPECT_EQ(all, NoticeText(problems, all.size()));
    EXPECT_EQ("", NoticeText({}, 0));

    const std::string cut = NoticeText(problems, all.size() - 1);
    EXPECT_EQ(problems[0] + "\n" + problems[1] + "\n" + "ZantryLib: problems not shown here: 1\n", cut);
    const std::vector<std::string> many(1000, "ZantryLib: x");
    const std::string room = NoticeText(many, 1000);
    EXPECT_LE(room.size(), 1000u);
    EXPECT_EQ(0u, room.find("ZantryLib: x\n"));
    EXPECT_NE(std::string::npos, room.find("ZantryLib: problems not shown here: "));
    EXPECT_EQ("ZantryLib: problems not shown here: 1\n", NoticeText({std::string(500, 'x')}, 200))
        << "a line longer than the room is left out whole";
}

} // namespace
