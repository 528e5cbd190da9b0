#pragma once
#include "records/JsonRead.h"
#include "records/JsonWriter.h"
#include "remote/LocalTable.h"

// Row set on the wire:
//   {"columns":[{"name":"STOKNO","type":"int32","size":0},...],"rows":[[cell,...],...]}
// "columns" comes before "rows"; every row holds one cell per column; a cell is null or the JSON
// form of its column type (numbers, true/false, text, date text, base64 for blobs).
namespace zelvan {

inline constexpr std::size_t MaxColumns = 1024;

void writeRowSet(JsonWriter& w, const LocalTable& table);
// Redefines `out` with the row set's columns and rows; throws DecodeError naming the bad element.
void readRowSet(json::od::value& v, LocalTable& out);

} // namespace zelvan
