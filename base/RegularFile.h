#pragma once
// Reading a file of outside input whole, with a bound: only a regular
// file, opened without waiting (a FIFO or a device is refused before
// anything is read from it), at most `maxSize` bytes.
#include <cstddef>
#include <string>

// The whole of the regular file `path` into `text`: 0, or the errno of why
// not (EISDIR for a folder, ENODEV for a FIFO, a device or a socket, EFBIG
// past `maxSize`), `text` then empty.
int ReadRegularFile(const std::string& path, size_t maxSize, std::string& text);
