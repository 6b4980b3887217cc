// Where a byte of a compiled file falls, told in the file's own terms: the
// station record and its field, the route cell and its field, the point and
// column of the track plan.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scenario::testing_support {

// The field that byte `offset` of `bytes`, a file named `file_name`, falls
// in: "record 86, progressiva", "cell 248, valore_2", "point 1701, column
// 0". A file of another kind, or bytes that do not follow the layout up to
// the offset, give the byte alone ("byte 12").
std::string CompiledByteField(std::string_view file_name, std::string_view bytes, size_t offset);

// The first byte at which two files differ, or nothing when they are equal;
// a file that is the beginning of the other differs where it ends.
std::optional<size_t> FirstDifference(std::string_view a, std::string_view b);

}  // namespace scenario::testing_support
