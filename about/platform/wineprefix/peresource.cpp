// SPDX-License-Identifier: Apache-2.0
#include "peresource.h"

#include "about/platform/bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace wineprefix {

namespace {

constexpr std::uint32_t resourceTypeVersion = 16;
constexpr std::uint32_t resourceDirectoryIndex = 2;
constexpr std::uint32_t subdirectoryFlag = 0x80000000u;
constexpr std::uint32_t maxVersionInfoSize = 0xFFFF; // its length field has 16 bits
// The resource directories are read into memory from their section, at
// most this much of it: more than the directories of any real library need
// (the largest possible one takes 1 MiB), little enough for any machine.
constexpr std::uint64_t maxResourceArea = 16u << 20;

// Little-endian numbers at offsets in bytes held in memory, each read
// refused when it reaches past their end.
class ByteArea
{
public:
    explicit ByteArea(std::vector<std::uint8_t> data) : data(std::move(data)) {}

    bool u16(std::uint64_t offset, std::uint32_t &value) const
    {
        if (offset > data.size() || data.size() - offset < 2)
            return false;
        value = bytes::readLe16(data.data() + offset);
        return true;
    }

    bool u32(std::uint64_t offset, std::uint32_t &value) const
    {
        if (offset > data.size() || data.size() - offset < 4)
            return false;
        value = bytes::readLe32(data.data() + offset);
        return true;
    }

private:
    std::vector<std::uint8_t> data;
};

// Random access to a file that refuses every read reaching past its end.
class FileReader
{
public:
    explicit FileReader(const std::string &path)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error))
            return;
        size = std::filesystem::file_size(path, error);
        if (error)
            return;
        stream.open(path, std::ios::binary);
    }

    bool read(std::uint64_t offset, void *target, std::uint64_t count)
    {
        if (!stream || offset > size || count > size - offset)
            return false;
        stream.seekg(static_cast<std::streamoff>(offset));
        stream.read(static_cast<char *>(target), static_cast<std::streamsize>(count));
        return stream.good() && std::uint64_t(stream.gcount()) == count;
    }

    bool u16(std::uint64_t offset, std::uint32_t &value)
    {
        std::uint8_t b[2];
        if (!read(offset, b, sizeof b))
            return false;
        value = bytes::readLe16(b);
        return true;
    }

    bool u32(std::uint64_t offset, std::uint32_t &value)
    {
        std::uint8_t b[4];
        if (!read(offset, b, sizeof b))
            return false;
        value = bytes::readLe32(b);
        return true;
    }

    // Up to count bytes from offset, fewer where the file ends first.
    std::optional<ByteArea> area(std::uint64_t offset, std::uint64_t count)
    {
        if (offset > size)
            return std::nullopt;
        std::vector<std::uint8_t> data(std::min(count, size - offset));
        if (!read(offset, data.data(), data.size()))
            return std::nullopt;
        return ByteArea(std::move(data));
    }

private:
    std::ifstream stream;
    std::uint64_t size = 0;
};

struct Section
{
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

struct Image
{
    std::uint32_t resourceRva = 0;
    std::vector<Section> sections;
};

// The data directory entry of the resources and the section table.
std::optional<Image> readImage(FileReader &file)
{
    std::uint32_t mz = 0;
    std::uint32_t peOffset = 0;
    std::uint32_t signature = 0;
    if (!file.u16(0, mz) || mz != 0x5A4D || !file.u32(0x3C, peOffset)
        || !file.u32(peOffset, signature) || signature != 0x00004550)
        return std::nullopt;

    const std::uint64_t coff = std::uint64_t(peOffset) + 4;
    std::uint32_t sectionCount = 0;
    std::uint32_t optionalSize = 0;
    std::uint32_t magic = 0;
    if (!file.u16(coff + 2, sectionCount) || !file.u16(coff + 16, optionalSize))
        return std::nullopt;
    const std::uint64_t optional = coff + 20;
    if (!file.u16(optional, magic))
        return std::nullopt;

    std::uint32_t directoriesAt = 0;
    if (magic == 0x10B)
        directoriesAt = 96; // PE32
    else if (magic == 0x20B)
        directoriesAt = 112; // PE32+
    else
        return std::nullopt;

    std::uint32_t directoryCount = 0;
    const std::uint32_t resourceEntryAt = directoriesAt + 8 * resourceDirectoryIndex;
    Image image;
    if (optionalSize < resourceEntryAt + 8
        || !file.u32(optional + directoriesAt - 4, directoryCount)
        || directoryCount <= resourceDirectoryIndex
        || !file.u32(optional + resourceEntryAt, image.resourceRva) || image.resourceRva == 0)
        return std::nullopt;

    // The section headers, read at once: 40 bytes each, of which the last
    // needs no more than the 24 that hold what is used here.
    const std::optional<ByteArea> table =
        file.area(optional + optionalSize, sectionCount ? 40ull * (sectionCount - 1) + 24 : 0);
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
        const std::uint64_t header = 40ull * i;
        Section section;
        if (!table || !table->u32(header + 12, section.virtualAddress)
            || !table->u32(header + 16, section.rawSize) || !table->u32(header + 20, section.rawOffset))
            return std::nullopt;
        image.sections.push_back(section);
    }
    return image;
}

// Where count bytes at rva lie: the file offset, and how many bytes of the
// section that holds them follow there; nothing when no section holds all.
struct Placement
{
    std::uint64_t offset = 0;
    std::uint64_t sectionRest = 0;
};

std::optional<Placement> place(const Image &image, std::uint32_t rva, std::uint32_t count)
{
    for (const Section &section : image.sections) {
        if (rva < section.virtualAddress)
            continue;
        const std::uint64_t into = rva - section.virtualAddress;
        if (into + count <= section.rawSize)
            return Placement{section.rawOffset + into, section.rawSize - into};
    }
    return std::nullopt;
}

// One entry of a resource directory: its name or id and what it points to,
// an offset from the start of the resources.
struct Entry
{
    std::uint32_t id = 0;
    std::uint32_t target = 0;
};

// The entry with the given id, or the first entry when id is empty.
// Offsets are from the start of the resources.
std::optional<Entry> findEntry(const ByteArea &resources, std::uint32_t directory,
                               std::optional<std::uint32_t> id)
{
    std::uint32_t named = 0;
    std::uint32_t numbered = 0;
    const std::uint64_t at = directory;
    if (!resources.u16(at + 12, named) || !resources.u16(at + 14, numbered))
        return std::nullopt;
    const std::uint32_t count = named + numbered;
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry;
        if (!resources.u32(at + 16 + 8ull * i, entry.id)
            || !resources.u32(at + 20 + 8ull * i, entry.target))
            return std::nullopt;
        if (!id || entry.id == *id)
            return entry;
    }
    return std::nullopt;
}

// The language entry the loader takes for a language-neutral request: the
// first of the preferred languages that is stored, else the first entry.
std::optional<Entry> findLanguage(const ByteArea &resources, std::uint32_t directory,
                                  std::uint16_t userLanguage)
{
    const auto primary = [](std::uint32_t language) { return language & 0x3FF; };
    const std::uint32_t preferred[] = {0, userLanguage, primary(userLanguage), usEnglish,
                                       primary(usEnglish)};
    for (const std::uint32_t language : preferred) {
        if (std::optional<Entry> entry = findEntry(resources, directory, language))
            return entry;
    }
    return findEntry(resources, directory, std::nullopt);
}

} // namespace

std::optional<std::vector<std::uint8_t>> readVersionResource(const std::string &hostFile,
                                                             std::uint16_t userLanguage)
{
    FileReader file(hostFile);
    const std::optional<Image> image = readImage(file);
    if (!image)
        return std::nullopt;
    const std::optional<Placement> at = place(*image, image->resourceRva, 16);
    if (!at)
        return std::nullopt;
    // The directories are walked many times over (six passes over the
    // languages), so their section is read once and walked in memory.
    const std::optional<ByteArea> resources =
        file.area(at->offset, std::min(at->sectionRest, maxResourceArea));
    if (!resources)
        return std::nullopt;

    // Three levels: type, name, language. The first two lead to
    // subdirectories, the last to the data entry.
    const std::optional<Entry> type = findEntry(*resources, 0, resourceTypeVersion);
    if (!type || !(type->target & subdirectoryFlag))
        return std::nullopt;
    const std::optional<Entry> name =
        findEntry(*resources, type->target & ~subdirectoryFlag, std::nullopt);
    if (!name || !(name->target & subdirectoryFlag))
        return std::nullopt;
    const std::optional<Entry> language =
        findLanguage(*resources, name->target & ~subdirectoryFlag, userLanguage);
    if (!language || (language->target & subdirectoryFlag))
        return std::nullopt;

    std::uint32_t dataRva = 0;
    std::uint32_t dataSize = 0;
    if (!resources->u32(language->target, dataRva) || !resources->u32(language->target + 4ull, dataSize))
        return std::nullopt;
    if (dataSize > maxVersionInfoSize)
        dataSize = maxVersionInfoSize;
    const std::optional<Placement> dataAt = place(*image, dataRva, dataSize);
    if (!dataAt || dataSize < 6)
        return std::nullopt;

    std::vector<std::uint8_t> data(dataSize);
    if (!file.read(dataAt->offset, data.data(), data.size()))
        return std::nullopt;
    const std::uint32_t length = bytes::readLe16(data.data());
    if (length < 6 || length > data.size())
        return std::nullopt;
    data.resize(length);
    return data;
}

} // namespace wineprefix
