#include "FieldShare.h"

std::string FieldShareName(unsigned long nProcessId)
{
    return "Local\\ZantryField." + std::to_string(nProcessId);
}
