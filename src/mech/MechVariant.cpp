// The .mek reader: the only code that touches file bytes. A file is read into a buffer and
// parsed by the same step that parses bytes handed over by a caller without a file system.
#include "MechVariant.h"

#include "MekPaths.h"
#include "ReportGeometry.h"
#include "ReportRows.h"

#include <algorithm>
#include <cerrno>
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

// What errno says, as an input/output error when it says nothing.
std::error_code lastError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

// Only plain files are read: opening a FIFO named *.mek would wait, and with it the listing,
// until some writer came along; a directory has nothing to read.
FileHandle openForReading(const char* path, LoadRefusal& refusal)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(toPath(path), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        refusal.kind = LoadRefusal::Kind::NoSuchFile;
        return nullptr;
    }
    if (error) {
        refusal = {LoadRefusal::Kind::CannotOpen, 0, error};
        return nullptr;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        refusal.kind = LoadRefusal::Kind::Folder;
        return nullptr;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        refusal.kind = LoadRefusal::Kind::NotPlainFile;
        return nullptr;
    }
    errno = 0;
#ifdef _WIN32
    // Shared with nobody while it is read.
    FileHandle file(_wfsopen(toPath(path).c_str(), L"rb", _SH_DENYRW));
#else
    FileHandle file(std::fopen(path, "rb"));
#endif
    if (!file) {
        if (errno == ENOENT)
            refusal.kind = LoadRefusal::Kind::NoSuchFile; // gone since it was looked at
        else
            refusal = {LoadRefusal::Kind::CannotOpen, 0, lastError()};
        return file;
    }
    // Read once, straight into the caller's buffer: a stream buffer would be allocated and
    // filled for nothing, for each of the thousands of files a listing reads.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    return file;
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

// Reads up to `size` bytes; a short file gives fewer. Returns the count, or -1 on a read error
// (errno then says which).
long readUpTo(std::FILE* file, unsigned char* into, std::size_t size)
{
    errno = 0;
    const std::size_t n = std::fread(into, 1, size, file);
    return std::ferror(file) != 0 ? -1 : static_cast<long>(n);
}

// The first kMekMaxUsedSize bytes of a plain file: no record uses more, bytes after the
// trailer are never read. -1 when it cannot be read, with the reason in `refusal`.
long readFileHead(const char* path, std::span<unsigned char, kMekMaxUsedSize> into, LoadRefusal& refusal)
{
    refusal = {};
    FileHandle file = openForReading(path, refusal);
    if (!file)
        return -1;
    const long size = readUpTo(file.get(), into.data(), into.size());
    if (size < 0)
        refusal = {LoadRefusal::Kind::ReadError, 0, lastError()};
    return size;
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

// A refusal leaves the record all zero, as a load starts it.
int refuse(MechVariant& variant, LoadRefusal refusal)
{
    if (!variant.m_pRecord)
        variant.m_pRecord = std::make_unique<MechRecord>();
    std::memset(variant.m_pRecord.get(), 0, sizeof *variant.m_pRecord);
    variant.m_refusal = refusal;
    return 0;
}

std::string lowerFirst(std::string text)
{
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
        text.front() = static_cast<char>(text.front() - 'A' + 'a');
    return text;
}

std::string listReason(const char* list, long long count)
{
    return std::string("its ") + list + " list claims " + std::to_string(count) + " entries, "
           + (count < 0 ? "at least 0" : "at most " + std::to_string(kMaxListEntries));
}

} // namespace

std::string refusalReason(const LoadRefusal& refusal)
{
    using Kind = LoadRefusal::Kind;
    switch (refusal.kind) {
    case Kind::None:
        break;
    case Kind::NotMekName:
        return "not a .mek file";
    case Kind::NoSuchFile:
        return "no such file";
    case Kind::Folder:
        return "it is a folder, not a file";
    case Kind::NotPlainFile:
        return "it is not a plain file";
    case Kind::CannotOpen:
        return lowerFirst(refusal.error.message());
    case Kind::ReadError:
        return "it could not be read: " + lowerFirst(refusal.error.message());
    case Kind::Empty:
        return "the file is empty";
    case Kind::EndsEarly:
        return "it ends after " + std::to_string(refusal.figure) + (refusal.figure == 1 ? " byte" : " bytes")
               + "; a variant needs at least " + std::to_string(kMekMinimumSize);
    case Kind::WeaponCountOutOfRange:
        return listReason("weapon", refusal.figure);
    case Kind::AmmoCountOutOfRange:
        return listReason("ammunition", refusal.figure);
    }
    return {};
}

std::string unableToOpenMessage(std::string_view file, const LoadRefusal& refusal)
{
    std::string message = "Unable to open ";
    message.append(file);
    if (refusal.refused())
        message.append(": ").append(refusalReason(refusal));
    return message;
}

MechVariant::MechVariant() = default;

MechVariant::~MechVariant() = default;

int MechVariant::Load(const char* path)
{
    if (!m_pRecord)
        m_pRecord = std::make_unique<MechRecord>();
    std::memset(m_pRecord.get(), 0, sizeof *m_pRecord);
    m_nBytesRead = 0;
    m_refusal = {};

    unsigned char bytes[kMekMaxUsedSize];
    const long size = readFileHead(path, bytes, m_refusal);
    if (size < 0)
        return refuse(*this, m_refusal);
    return Load(std::span<const unsigned char>(bytes, static_cast<std::size_t>(size)), path);
}

long MechVariant::readHead(const char* path, std::span<unsigned char, kMekMaxUsedSize> into, LoadRefusal& refusal)
{
    if (!hasMekExtension(path)) {
        refusal = {LoadRefusal::Kind::NotMekName, 0, {}};
        return -1;
    }
    return readFileHead(path, into, refusal);
}

int MechVariant::Load(std::span<const unsigned char> bytes, const char* path)
{
    if (!m_pRecord)
        m_pRecord = std::make_unique<MechRecord>();
    MechRecord& record = *m_pRecord;
    std::memset(&record, 0, sizeof record);
    m_refusal = {};

    ByteCursor input(bytes);
    input.take(&record.header, sizeof record.header);
    input.take(record.locations, sizeof record.locations);
    m_nBytesRead = static_cast<int32_t>(input.used());

    // Before the locations are whole there is nothing of a variant to show: every figure
    // would be made up of zeros.
    if (bytes.empty())
        return refuse(*this, {LoadRefusal::Kind::Empty, 0, {}});
    if (input.used() < kMekMinimumSize)
        return refuse(*this, {LoadRefusal::Kind::EndsEarly, static_cast<long long>(input.used()), {}});
    // The record holds 32 entries a list; a count outside 0..32 only a damaged file holds.
    if (!listCountFits(record.header.weaponCount))
        return refuse(*this, {LoadRefusal::Kind::WeaponCountOutOfRange, record.header.weaponCount, {}});
    if (!listCountFits(record.header.ammoCount))
        return refuse(*this, {LoadRefusal::Kind::AmmoCountOutOfRange, record.header.ammoCount, {}});

    input.take(record.weapons, sizeof(MekItemEntry) * static_cast<std::size_t>(record.header.weaponCount));
    input.take(record.ammo, sizeof(MekItemEntry) * static_cast<std::size_t>(record.header.ammoCount));
    input.take(&record.trailer, sizeof record.trailer);
    m_nBytesRead = static_cast<int32_t>(input.used());

    trimVariantName(record);
    IdentifyChassis(path);
    // The report's rows are made now, so drawing them later allocates nothing.
    if (!m_pReport)
        m_pReport = std::make_unique<LoadoutReport>();
    buildLoadoutReport(record, *m_pReport);
    return 1;
}

const LoadoutReport& MechVariant::report() const
{
    if (!m_pReport)
        m_pReport = std::make_unique<LoadoutReport>();
    if (!m_pReport->made || std::memcmp(&m_pReport->source, m_pRecord.get(), sizeof(MechRecord)) != 0)
        buildLoadoutReport(*m_pRecord, *m_pReport);
    return *m_pReport;
}

int MechVariant::Open(const char* path)
{
    if (hasMekExtension(path))
        return Load(path);
    m_nBytesRead = 0;
    return refuse(*this, {LoadRefusal::Kind::NotMekName, 0, {}});
}

int MechVariant::Open(std::span<const unsigned char> bytes, const char* path)
{
    if (hasMekExtension(path))
        return Load(bytes, path);
    m_nBytesRead = 0;
    return refuse(*this, {LoadRefusal::Kind::NotMekName, 0, {}});
}

int MechVariant::ReportHeight() const
{
    return m_nLineCount == 0 ? ReportGeometry::kLinePitch : (m_nLineCount + 1) * ReportGeometry::kLinePitch;
}

int MechVariant::LineHeight() const { return ReportGeometry::kLinePitch; }
