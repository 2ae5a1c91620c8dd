// The .mek reader: the only code that touches file bytes.
#include "MechVariant.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <share.h>
#endif

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Paths are UTF-8 on every system.
std::filesystem::path toPath(const char* path)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(path)));
}

FileHandle openForReading(const char* path)
{
    // Only plain files are read: opening a FIFO named *.mek would wait, and with it the
    // listing, until some writer came along; a directory has nothing to read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(toPath(path), error))
        return nullptr;
#ifdef _WIN32
    // Shared with nobody while it is read.
    return FileHandle(_wfsopen(toPath(path).c_str(), L"rb", _SH_DENYRW));
#else
    return FileHandle(std::fopen(path, "rb"));
#endif
}

// Reads up to `size` bytes into `into`. A short read at the end of the file is no error:
// what was not delivered stays zero. Returns false only on a read error.
bool readBlock(std::FILE* file, void* into, std::size_t size)
{
    if (size == 0)
        return true;
    std::fread(into, 1, size, file);
    return std::ferror(file) == 0;
}

bool isTrimmedSpace(char c)
{
    // The six C white-space characters; bytes of 0x80 and above never count.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void trimVariantName(MechRecord& record)
{
    char* name = record.variantName();
    for (std::size_t i = std::strlen(name); i > 0 && isTrimmedSpace(name[i - 1]); --i)
        name[i - 1] = '\0';
}

bool listCountFits(int32_t count) { return count >= 0 && count <= kMaxListEntries; }

} // namespace

MechVariant::~MechVariant() { delete m_pRecord; }

int MechVariant::Load(const char* path)
{
    if (!m_pRecord)
        m_pRecord = new MechRecord;
    MechRecord& record = *m_pRecord;
    std::memset(&record, 0, sizeof record);

    FileHandle file = openForReading(path);
    if (!file)
        return 0;

    if (!readBlock(file.get(), &record.header, sizeof record.header)
        || !readBlock(file.get(), record.locations, sizeof record.locations))
        return 0;

    // The record holds 32 entries a list; a count outside 0..32 only a damaged file holds.
    if (!listCountFits(record.header.weaponCount) || !listCountFits(record.header.ammoCount)) {
        std::memset(&record, 0, sizeof record);
        return 0;
    }

    if (!readBlock(file.get(), record.weapons, sizeof(MekItemEntry) * record.header.weaponCount)
        || !readBlock(file.get(), record.ammo, sizeof(MekItemEntry) * record.header.ammoCount)
        || !readBlock(file.get(), &record.trailer, sizeof record.trailer))
        return 0;

    trimVariantName(record);
    IdentifyChassis(path);
    return 1;
}

int MechVariant::ReportHeight() const
{
    return m_nLineCount == 0 ? kLinePitch : (m_nLineCount + 1) * kLinePitch;
}

int MechVariant::LineHeight() const { return kLinePitch; }
