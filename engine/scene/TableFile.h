// Content tables: JSON files whose named list holds one object a row (content/levels.json,
// content/buses.json). Code that needs a table's rows outside any scene reads a column of it
// here, so it depends on the table and not on a scene that happens to copy it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace kb {

// The value of `field` in each row of the list `rows`, in row order: a number, string or bool as
// an Int, Float, String or Bool value; a row without the field (or with a list or object there)
// gives Value::none(). False, with `fault` saying why, when the file cannot be read or parsed or
// has no list of that name.
bool readTableColumn(const std::filesystem::path& file, std::string_view rows, std::string_view field,
                     std::vector<Value>& out, std::string* fault = nullptr);

}  // namespace kb
