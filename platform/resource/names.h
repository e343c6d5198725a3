// The two variable-length fields that the .res header and the dialog
// templates share, for the readers in this directory only.
#pragma once

#include <string>

#include "resource/byte_reader.h"
#include "resource/resources.h"

namespace resource {

// A zero-terminated UTF-16 string, as 8-bit text ('?' for what does not fit
// in 8 bits).  Fails the reader when the terminator is missing.
std::string readUtf16String(ByteReader &reader);

// A name or ordinal: 0xFFFF and a WORD number, or else a zero-terminated
// UTF-16 string (empty when the first WORD is 0).
Name readNameOrOrdinal(ByteReader &reader);

}  // namespace resource
