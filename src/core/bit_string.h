#pragma once

#include <cstdint>
#include <string>

namespace ombrivale {

// A byte as 8 characters "0"/"1", most significant bit first. As the callers
// expect, the converted value is left at 0 and the counter at 8.
void ByteToBitString(std::uint8_t& value, std::string& bits, std::uint8_t& counter);

// The low 16 bits of a value (two's complement when negative) as 16
// characters; the value is left at 0 and the counter at 16.
void WordToBitString(std::int32_t& value, std::string& bits, std::uint8_t& counter);

// Conveniences for callers without work variables of their own.
std::string BitsOfByte(std::uint8_t value);
std::string BitsOfWord(std::int32_t value);

// Sums 2^k for every "1" at character (length - k), counting from 1.
std::uint32_t BitStringValue(const std::string& bits);

}  // namespace ombrivale
