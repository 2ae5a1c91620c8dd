#include "JsonWriter.h"

void JsonWriter::grow(std::size_t n) { m_text.resize(std::max(2 * m_text.size(), m_size + n)); }
