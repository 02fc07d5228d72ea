#pragma once
// DbPackedRow: a row of values kept for later, in one block of bytes. A reader remembers
// the row every record was loaded from; as DbRow a contact's row takes some 4 KB, most of
// it empty values, packed a tenth of that.
//
// Each value is a tag byte (its kind code, 0x80 added for a NULL), then for the numeric
// kinds its number (4 bytes) and for a text its length in UTF-16 units (4 bytes) and the
// units (2 bytes each), all in the machine's byte order: the block never leaves the process.

#include <cstdint>
#include <vector>

#include "palm/db6x/engine/DbValue.h"

namespace tabrel {

class DbPackedRow {
  public:
    DbPackedRow() = default;
    explicit DbPackedRow(const DbRow& row);

    // The row as it was packed.
    DbRow Unpack() const;
    bool IsEmpty() const { return m_bytes.empty(); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace tabrel
