#pragma once

#include <string>

// What a room is called on screen: the last "."-separated part of its host's address,
// left-padded with "0" to three characters (192.168.1.7 is 007). Empty for an empty address.
std::string RoomNumberOf(std::string const& address);
