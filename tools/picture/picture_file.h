// Picture files for the tools: read, written and parsed, with errors that name the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picshow/picture_format.h"

namespace picture {

// Parses a file that passes check(); throws ToolError naming `path` otherwise.
PictureFile parse(const std::vector<std::uint8_t>& bytes, const std::string& path);

// "-" is standard input or output. Throw ToolError.
std::vector<std::uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picture
