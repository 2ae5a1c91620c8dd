// The .mek reader: the only code that touches file bytes. A file is read into a buffer and
// parsed by the same step that parses bytes handed over by a caller without a file system.
#include "MechVariant.h"

#include <algorithm>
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

// Takes the next `size` bytes from the input, copying what there is: a short input is no
// error, what it does not deliver stays zero and every later take delivers nothing.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    void take(void* into, std::size_t size)
    {
        const std::size_t n = std::min(size, m_bytes.size() - m_used);
        if (n > 0)
            std::memcpy(into, m_bytes.data() + m_used, n);
        m_used += n;
    }

    std::size_t used() const { return m_used; }

private:
    std::span<const unsigned char> m_bytes;
    std::size_t m_used = 0;
};

// Reads up to `size` bytes; a short file gives fewer. Returns the count, or -1 on a read error.
long readUpTo(std::FILE* file, unsigned char* into, std::size_t size)
{
    const std::size_t n = std::fread(into, 1, size, file);
    return std::ferror(file) != 0 ? -1 : static_cast<long>(n);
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

MechVariant::~MechVariant() = default;

int MechVariant::Load(const char* path)
{
    if (!m_pRecord)
        m_pRecord = std::make_unique<MechRecord>();
    std::memset(m_pRecord.get(), 0, sizeof *m_pRecord);
    m_nBytesRead = 0;

    unsigned char bytes[kMekMaxUsedSize];
    const long size = readHead(path, bytes);
    if (size < 0)
        return 0;
    return Load(std::span<const unsigned char>(bytes, static_cast<std::size_t>(size)), path);
}

long MechVariant::readHead(const char* path, std::span<unsigned char, kMekMaxUsedSize> into)
{
    FileHandle file = openForReading(path);
    if (!file)
        return -1;
    // No record uses more than this; bytes after the trailer are never read.
    return readUpTo(file.get(), into.data(), into.size());
}

int MechVariant::Load(std::span<const unsigned char> bytes, const char* path)
{
    if (!m_pRecord)
        m_pRecord = std::make_unique<MechRecord>();
    MechRecord& record = *m_pRecord;
    std::memset(&record, 0, sizeof record);

    ByteCursor input(bytes);
    input.take(&record.header, sizeof record.header);
    input.take(record.locations, sizeof record.locations);
    m_nBytesRead = static_cast<int32_t>(input.used());

    // The record holds 32 entries a list; a count outside 0..32 only a damaged file holds.
    if (!listCountFits(record.header.weaponCount) || !listCountFits(record.header.ammoCount)) {
        std::memset(&record, 0, sizeof record);
        return 0;
    }

    input.take(record.weapons, sizeof(MekItemEntry) * static_cast<std::size_t>(record.header.weaponCount));
    input.take(record.ammo, sizeof(MekItemEntry) * static_cast<std::size_t>(record.header.ammoCount));
    input.take(&record.trailer, sizeof record.trailer);
    m_nBytesRead = static_cast<int32_t>(input.used());

    trimVariantName(record);
    IdentifyChassis(path);
    return 1;
}

int MechVariant::ReportHeight() const { return m_nLineCount == 0 ? kLinePitch : (m_nLineCount + 1) * kLinePitch; }

int MechVariant::LineHeight() const { return kLinePitch; }
