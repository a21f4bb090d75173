// SHA-256, for the stamps that tell a laid data file from one the user changed.
#pragma once

#include <string>
#include <string_view>

namespace quorvan {

// The digest of the bytes as 64 lowercase hex digits, as CMake's file(SHA256) writes it.
std::string Sha256Hex(std::string_view bytes);

}  // namespace quorvan
