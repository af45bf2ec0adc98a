#pragma once
// The machine's shared table, which `cardvale --shared` plays on: one folder for the members of
// a group, which the administrator sets up (the package does, and make install run by root).
#include <string>

namespace cardvale {

// Whether the command line asks for the shared table.
bool wantsSharedTable(int argc, char** argv);

// Enters the shared table's folder, where what the player saves is then the group's to read and
// save over, as the table is; false with the reason, and what to do, when the player may not
// play there.
bool enterSharedTable(const std::string& scoreTemplate, std::string& why);

}  // namespace cardvale
