// kerbside validate --tables: the level and bus tables against the content made from them. A
// row the generators have not been run for shows here as what it lacks: a level row without its
// card, picture, theme scene or start point; a bus row without its template, garage slot, price
// or figures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kb::app {

// Every fault found, one line each, naming the table, the row and what is missing where.
std::vector<std::string> tableFaults(const std::filesystem::path& content);

}  // namespace kb::app
