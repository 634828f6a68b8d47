#include "NoticeShare.h"

namespace {

// Room kept for the line that counts the problems left out.
const std::size_t MORE_ROOM = 64;

} // namespace

std::string NoticeShareName(unsigned long nProcessId)
{
    return "Local\\ZantryNotice." + std::to_string(nProcessId);
}

std::string NoticeText(const std::vector<std::string>& problems, std::size_t nRoom)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    if (text.size() <= nRoom)
        return text;
    text.clear();
    std::size_t nShown = 0;
    while (text.size() + problems[nShown].size() + 1 + MORE_ROOM <= nRoom)
        text += problems[nShown++] + "\n";
    return text + "ZantryLib: problems not shown here: " + std::to_string(problems.size() - nShown) + "\n";
}
