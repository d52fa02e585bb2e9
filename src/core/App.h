#pragma once
// Product identity: the program builds captions, file names and settings names from it.
#include <string>

namespace App {
inline const std::string ProductName = "Zarvel";
inline const std::string CompanyName = "KORVA-DELTI";
constexpr int Major = ZARVEL_VERSION_MAJOR;
constexpr int Minor = ZARVEL_VERSION_MINOR;
constexpr int Revision = ZARVEL_VERSION_PATCH;
} // namespace App
