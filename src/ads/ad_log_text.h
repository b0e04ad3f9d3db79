#pragma once

#include <string>

/// A number as the ad log lines print it: the shortest text that reads back as the same float
/// ("65", "0.5", "65.01667"), "Infinity" or "-Infinity" for the infinities.
std::string AdLogNumber(double value);
/// A flag as the ad log lines print it: "True" or "False".
const char* AdLogFlag(bool value);
