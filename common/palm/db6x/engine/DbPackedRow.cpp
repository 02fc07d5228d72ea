#include "palm/db6x/engine/DbPackedRow.h"

#include <cstring>

namespace tabrel {

namespace {

constexpr std::uint8_t kNullTag = 0x80;

std::size_t PackedSize(const DbValue& value) {
    switch (value.GetKind()) {
        case DbKind::Empty:
            return 1;
        case DbKind::Text:
            return 1 + sizeof(std::uint32_t) + value.GetText().size() * sizeof(char16_t);
        default:
            return 1 + sizeof(std::int32_t);
    }
}

template <class T>
void Put(std::uint8_t*& at, const T& value) {
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

template <class T>
T Take(const std::uint8_t*& at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

}  // namespace

DbPackedRow::DbPackedRow(const DbRow& row) {
    std::size_t size = 0;
    for (const DbValue& value : row) {
        size += PackedSize(value);
    }
    m_bytes.resize(size);
    std::uint8_t* at = m_bytes.data();
    for (const DbValue& value : row) {
        const auto kind = static_cast<std::uint8_t>(value.GetKind());
        Put(at, static_cast<std::uint8_t>(value.IsNull() ? kind | kNullTag : kind));
        if (value.GetKind() == DbKind::Text) {
            const std::u16string& text = value.GetText();
            Put(at, static_cast<std::uint32_t>(text.size()));
            std::memcpy(at, text.data(), text.size() * sizeof(char16_t));
            at += text.size() * sizeof(char16_t);
        } else if (value.GetKind() != DbKind::Empty) {
            Put(at, value.GetNumber());
        }
    }
}

DbRow DbPackedRow::Unpack() const {
    DbRow row;
    const std::uint8_t* at = m_bytes.data();
    const std::uint8_t* const end = at + m_bytes.size();
    while (at < end) {
        const auto tag = Take<std::uint8_t>(at);
        const auto kind = static_cast<DbKind>(tag & ~kNullTag);
        switch (kind) {
            case DbKind::Empty:
                row.push_back((tag & kNullTag) != 0 ? DbValue::Null() : DbValue());
                break;
            case DbKind::Text: {
                std::u16string text(Take<std::uint32_t>(at), u'\0');
                std::memcpy(text.data(), at, text.size() * sizeof(char16_t));
                at += text.size() * sizeof(char16_t);
                row.push_back(DbValue::Text(std::move(text)));
                break;
            }
            case DbKind::Int16:
                row.push_back(DbValue::Int16(static_cast<std::int16_t>(Take<std::int32_t>(at))));
                break;
            case DbKind::Int8:
                row.push_back(DbValue::Int8(static_cast<std::int8_t>(Take<std::int32_t>(at))));
                break;
            case DbKind::Boolean:
                row.push_back(DbValue::Boolean(static_cast<std::int16_t>(Take<std::int32_t>(at))));
                break;
            case DbKind::Integer:
                row.push_back(DbValue::Integer(Take<std::int32_t>(at)));
                break;
        }
    }
    return row;
}

}  // namespace tabrel
