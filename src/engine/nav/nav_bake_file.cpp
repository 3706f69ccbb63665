/*
 * Keeps each baked tile in a file of its own, a fixed header followed by the raw tile bytes.
 * Writing and reading derive the file name from the same key, and reading hands the tile back only
 * when the header agrees with the key, the length and the contents.
 */
#include "engine/nav/nav_bake_file.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/file_writer.h"

namespace engine {

namespace {

// Raise the last character when the baker starts making different tiles from the same inputs.
constexpr std::array<char, 8> kMagic = {'S', 'F', 'N', 'A', 'V', 'B', 'K', '1'};

// Four fields of 8 bytes, copied to disk as they lie in memory, in the machine's byte order. A
// changed layout needs a changed kMagic, or old files would be misread.
struct Header {
    std::array<char, 8> magic;
    std::uint64_t key;
    std::uint64_t size;
    std::uint64_t checksum;
};

std::uint64_t checksum(const unsigned char* data, std::size_t size) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::filesystem::path NavBakeFile::path(const std::filesystem::path& dir, std::uint64_t key) {
    char name[40];
    // Padded to 16 hex digits, so names have one length: key 255 gives
    // navmesh-00000000000000ff.bin, 28 characters.
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(key));
    return dir / name;
}

std::optional<std::vector<unsigned char>> NavBakeFile::read(const std::filesystem::path& dir,
                                                            std::uint64_t key) {
    std::ifstream in(path(dir, key), std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    Header h;
    if (bytes.size() < sizeof h) return std::nullopt;
    std::memcpy(&h, bytes.data(), sizeof h);
    const unsigned char* tile = bytes.data() + sizeof h;
    // The order matters: the size is compared before the checksum runs, so a false size cannot
    // send it past the end. A 100-byte file must state 68.
    if (h.magic != kMagic || h.key != key || h.size != bytes.size() - sizeof h ||
        h.checksum != checksum(tile, h.size))
        return std::nullopt;
    return std::vector<unsigned char>(tile, tile + h.size);
}

bool NavBakeFile::write(const std::filesystem::path& dir, std::uint64_t key,
                        const std::vector<unsigned char>& tile, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = dir.string() + ": " + ec.message();
        return false;
    }
    const Header h{kMagic, key, tile.size(), checksum(tile.data(), tile.size())};
    // The string serves as a byte buffer; zero bytes in the tile are kept because its length is
    // explicit.
    std::string text(sizeof h + tile.size(), '\0');
    std::memcpy(text.data(), &h, sizeof h);
    std::memcpy(text.data() + sizeof h, tile.data(), tile.size());
    return FileWriter::replace(path(dir, key), text, error);
}

}  // namespace engine
