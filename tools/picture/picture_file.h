// Picture files for the tools: read, written and parsed, with errors that name the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picshow/picture_format.h"
#include "tools/cli/files.h"

namespace picture {

// Parses a file that passes check(); throws ToolError naming `path` otherwise.
PictureFile parse(const std::vector<std::uint8_t>& bytes, const std::string& path);

// "-" is standard input or output. Throw ToolError. A picture file is read up to its size; other
// files through here (the reserve file) name their own limit.
std::vector<std::uint8_t> read_file(const std::string& path, cli::InputLimit limit = {file_bytes, "a picture file"});
void write_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picture
