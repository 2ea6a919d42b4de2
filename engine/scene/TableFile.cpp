/*
 * Reads one column of a JSON table into reflected values. The file is opened, parsed and searched
 * for the named list in turn, and the first step that fails ends the read through fail. Each row
 * then goes through cell, which picks the value's type from the JSON type.
 */
#include "engine/scene/TableFile.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace kb {

namespace {

Value cell(const nlohmann::json& j) {
    // The integer test must precede the general number test, which also accepts integers: 3
    // becomes an Int, 3.0 a Float.
    if (j.is_boolean()) return Value::ofBool(j.get<bool>());
    if (j.is_number_integer()) return Value::ofInt(j.get<int64_t>());
    if (j.is_number()) return Value::ofFloat(j.get<double>());
    if (j.is_string()) return Value::ofString(j.get<std::string>());
    return Value::none();
}

bool fail(std::string* fault, std::string why) {
    if (fault) *fault = std::move(why);
    return false;
}

}  // namespace

bool readTableColumn(const std::filesystem::path& file, std::string_view rows, std::string_view field,
                     std::vector<Value>& out, std::string* fault) {
    // Cleared before anything can fail, so a failed read leaves no old values behind.
    out.clear();
    std::ifstream in(file);
    if (!in) return fail(fault, file.string() + ": cannot be read");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded()) return fail(fault, file.string() + ": not JSON");
    const auto list = table.is_object() ? table.find(std::string(rows)) : table.end();
    if (!table.is_object() || list == table.end() || !list->is_array())
        return fail(fault, file.string() + ": no list \"" + std::string(rows) + "\"");
    out.reserve(list->size());
    for (const nlohmann::json& row : *list) {
        const auto v = row.is_object() ? row.find(std::string(field)) : row.end();
        // A value is pushed even for a row without the field, so out[i] stays matched to row i.
        out.push_back(row.is_object() && v != row.end() ? cell(*v) : Value::none());
    }
    return true;
}

}  // namespace kb
