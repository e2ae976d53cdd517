#pragma once

#include <fuzzer/FuzzedDataProvider.h>

// The bytes the scripted driver answers from, one fuzzer input at a time.
namespace ScriptedDriver {
FuzzedDataProvider& bytes();
void reset(const std::uint8_t* data, std::size_t size);
} // namespace ScriptedDriver
