#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The memory the library shares with its settings window's process, named after the library's
// process: the problems with the settings, one per line.
const std::size_t NOTICE_TEXT_SIZE = 16384;

struct NoticeShare
{
    std::uint32_t cbSize;  // sizeof(NoticeShare) of the library that made it
    std::uint32_t nLength; // bytes of text
    char text[NOTICE_TEXT_SIZE];
};

// "Local\ZantryNotice.<pid>": the library's process id, which the window is also given to watch.
std::string NoticeShareName(unsigned long nProcessId);

// The problems one per line, as many whole lines as fit in nRoom bytes; when some do not, a last
// line says how many more there are.
std::string NoticeText(const std::vector<std::string>& problems, std::size_t nRoom);
