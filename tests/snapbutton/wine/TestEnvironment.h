#pragma once

#include <string>

// The Wine test's channel between the test program, the fake filter and the Unix side: plain
// process environment variables.
namespace testenv {

std::string get(const char* name);
void set(const char* name, const std::string& value);
void unset(const char* name);
unsigned long number(const char* name, unsigned long fallback);

} // namespace testenv
