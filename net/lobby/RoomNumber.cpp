/*
 * Cuts out what follows the last dot, or takes the whole address when there is no dot.
 */
#include "net/lobby/RoomNumber.h"

std::string RoomNumberOf(std::string const& address)
{
    if (address.empty())
        return std::string();
    size_t const dot = address.rfind('.');
    std::string last = dot == std::string::npos ? address : address.substr(dot + 1);
    if (last.size() < 3)
        last.insert(0, 3 - last.size(), '0');
    return last;
}
